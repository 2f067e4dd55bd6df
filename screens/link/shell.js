// Where the screens run. The desktop shell makes its bridge object
// (`toneloomShell`: invoke, listen, saveDialog) available before any page
// script runs; its presence is what tells the screens they are inside it.
import { linkKind } from './links.js';

export const bridge = globalThis.toneloomShell ?? null;
export const DESKTOP = bridge !== null;

export const LINK_KIND = linkKind({
  hostname: globalThis.location?.hostname ?? '',
  search: globalThis.location?.search ?? '',
  desktop: DESKTOP,
});
export const SIMULATED = LINK_KIND === 'simulator';

// Files that belong with the screens sit next to their scripts, which need
// not be where the page is.
export const besideScripts = (path) => new URL(`../${path}`, import.meta.url).href;
