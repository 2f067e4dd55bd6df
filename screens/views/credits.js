// The credits dialog. Its texts are fixed in the page; this edition carries
// no photos of real gear, so it lists none.
import { $ } from '../controls/dom.js';

export function showCredits() {
  const dialog = $('#credits');
  if (!dialog.open) dialog.showModal();
}
