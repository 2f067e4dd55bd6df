// A name typed for the pedal, which keeps printable ASCII and 16 letters:
// letters with accents become their plain letters first (é → e, ß → ss), so
// "Café Crème" stays readable, and a character that has no plain form goes
// without leaving two spaces where it stood.
const PLAIN = {
  ß: 'ss', ẞ: 'SS', æ: 'ae', Æ: 'AE', œ: 'oe', Œ: 'OE', ø: 'o', Ø: 'O', đ: 'd', Đ: 'D', ł: 'l', Ł: 'L',
  þ: 'th', Þ: 'TH', ð: 'd', Ð: 'D', ı: 'i', '‘': "'", '’': "'", '“': '"', '”': '"', '–': '-', '—': '-', '…': '...',
};

export function foldAccents(text) {
  return String(text)
    .normalize('NFD')
    .replace(/\p{M}+/gu, '')
    .replace(/[^\x20-\x7e]/g, (c) => PLAIN[c] ?? c);
}

export function pedalName(text) {
  return foldAccents(text)
    .replace(/( ?)[^\x20-\x7e]+( ?)/gu, (_, before, after) => (before || after ? ' ' : ''))
    .slice(0, 16);
}
