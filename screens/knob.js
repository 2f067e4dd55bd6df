// Interim stand-in until the drawn controls land from the presets work: an
// equaliser band as a plain vertical range input with the same callback.
export function band(param, raw, callback) {
  const input = document.createElement('input');
  Object.assign(input, { type: 'range', min: param.min, max: param.max, step: 1, value: raw });
  input.className = 'interim-band';
  input.setAttribute('aria-label', `${param.name || 'value'} slider`);
  input.setAttribute('aria-orientation', 'vertical');
  let value = raw;
  input.addEventListener('input', () => {
    const next = Number(input.value);
    if (next === value) return;
    value = next;
    callback(next);
  });
  return input;
}
