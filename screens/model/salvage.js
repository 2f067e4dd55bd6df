// Saving what is sound in a damaged backup. Pure: no DOM, so the Backup view
// runs it on the page and a worker runs it for large files.

const DAMAGED = /^the backup is damaged at line (\d+)$/;
const INCOMPLETE = 'the backup file is incomplete';

// A backup the core refuses for damaged lines or for a missing end is read
// again without those lines and with an end that counts what is left, so the
// presets that are sound can still go back. `read` is the core's summary.
// Gives { text, info, dropped, scenesLost, cut } or null when nothing can be
// saved (not a backup at all, or no sound preset left). `first` is the
// reading of the text as it came, when the caller has made it already.
//
// The core lists every damaged line of a text in one reading, so a file
// takes three readings at most: as it came, without its damaged lines, with
// its end mended. A core that names only the first damaged line takes a
// reading per line; each reading drops a line or mends the end once, so the
// number of readings is bounded by the file's own line count.
export function salvage(text, read, first = read(text)) {
  // The core counts only lines that are not blank; `lines` keeps, for each of
  // those, its number in the file as an editor would show it.
  let lines = text.split('\n').map((line, i) => ({ text: line, number: i + 1 })).filter((line) => line.text.trim() !== '');
  const dropped = [];
  const scenesLost = [];
  let cut = false;
  const joined = () => `${lines.map((line) => line.text).join('\n')}\n`;
  const readings = lines.length + 2;
  let info = first;
  for (let round = 0; info?.error && round < readings; round += 1) {
    const damaged = DAMAGED.exec(info.error);
    if (damaged) {
      const listed = Array.isArray(info.damaged) && info.damaged.length ? info.damaged : [Number(damaged[1])];
      const gone = new Set(listed.map((number) => number - 1));
      for (const at of gone) if (!Number.isInteger(at) || at < 1 || at >= lines.length) return null;
      lines = lines.filter((line, at) => {
        if (!gone.has(at)) return true;
        dropped.push(line.number);
        const scenes = /^\s*scenes\s+\+?(\d+)\s/.exec(line.text);
        if (scenes) scenesLost.push(Number(scenes[1]));
        return false;
      });
    } else if (info.error === INCOMPLETE && !cut) {
      // Whatever end line there was counted presets that are gone or never came.
      cut = !lines.some((line) => /^\s*end\b/.test(line.text)) || dropped.length === 0;
      lines = lines.filter((line) => !/^\s*end\b/.test(line.text));
      const count = lines.filter((line) => /^\s*preset /.test(line.text)).length;
      lines.push({ text: `end ${count}`, number: null });
    } else {
      return null;
    }
    info = read(joined());
  }
  if (info?.error || !info?.presets?.length) return null;
  return { text: joined(), info, dropped, scenesLost, cut };
}
