// The frame around the views: the landing page or the editor, the tabs and
// the status indicator in the header.
import { $ } from '../controls/dom.js';
import { S } from '../model/state.js';
import { SIMULATED } from '../link/shell.js';
import { connect } from '../link/connection.js';
import { VIRTUAL } from '../link/virtual.js';

export const TABS = ['presets', 'kju', 'files', 'backup'];

// "landing" or "app". Going to the editor without a pedal starts connecting.
export function go(page) {
  $('#landing').hidden = page !== 'landing';
  $('#app').hidden = page !== 'app';
  if (page === 'app' && !S.linked && !S.connecting) connect();
}

export function tab(key) {
  const shown = TABS.includes(key) ? key : 'presets';
  for (const button of document.querySelectorAll('[data-tab]')) {
    button.setAttribute('aria-selected', String(button.dataset.tab === shown));
  }
  for (const view of document.querySelectorAll('main[data-view]')) {
    view.hidden = view.dataset.view !== shown;
  }
}

// `kind` of pedal: true (or "simulated") for the simulated pedal behind the
// dev server, "virtual" for the one the page runs itself.
export function statusText(state, kind) {
  if (state.linked) {
    const pedal = state.kju ? `KJU STUDIO ${state.kju.major}.${state.kju.minor}` : 'Ampero Mini';
    if (kind === 'virtual') return `Virtual pedal · ${pedal}`;
    return kind ? `Simulated · ${pedal}` : pedal;
  }
  return state.connecting ? 'Connecting…' : 'No pedal';
}

export function drawFrame() {
  const status = $('#status');
  status.classList.toggle('linked', S.linked);
  status.querySelector('.status-text').textContent = statusText(S, VIRTUAL.on ? 'virtual' : SIMULATED);
}
