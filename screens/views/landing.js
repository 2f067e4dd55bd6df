// The landing page's download buttons, filled from the published downloads
// of the web site that serves the screens.
import { $, fill, h } from '../controls/dom.js';
import { besideScripts } from '../link/shell.js';

const SYSTEMS = [['mac', 'macOS'], ['windows', 'Windows'], ['linux', 'Linux']];

// Only a plain file name in the same folder is offered.
const plainName = (name) => typeof name === 'string' && /^[^/\\:?#]+$/.test(name) && name !== '.' && name !== '..';

export function downloadButtons(latest, base) {
  return SYSTEMS.map(([key, shown]) => {
    const entry = latest?.[key];
    if (!entry || !plainName(entry.name)) {
      return h('button', { type: 'button', class: 'btn outline', disabled: true }, shown, h('small', { text: 'coming soon' }));
    }
    return h('a', { class: 'btn outline', href: new URL(entry.name, base).href, download: entry.name },
      shown, h('small', { text: String(entry.about ?? '') }));
  });
}

export async function offerDownloads() {
  let latest;
  try {
    const response = await fetch(besideScripts('downloads/latest.json'), { cache: 'no-cache' });
    if (!response.ok) return;
    latest = await response.json();
  } catch {
    return;
  }
  if (!latest || typeof latest !== 'object') return;
  fill($('#downloads'), downloadButtons(latest, besideScripts('downloads/')));
  const note = latest.mac?.firstStart;
  $('#first-start').textContent = typeof note === 'string' ? note : '';
}
