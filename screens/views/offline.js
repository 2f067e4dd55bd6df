// The published site's offers to work without internet: its service worker,
// and "Install the app" where the browser offers installing. The desktop
// window has its files inside the program and registers nothing.
import { $ } from '../controls/dom.js';
import { S } from '../model/state.js';
import { DESKTOP, besideScripts } from '../link/shell.js';
import { OFFLINE } from '../switches.js';

// A page that loses nothing by loading again: no pedal linked or being
// linked, nothing unsaved.
const idle = () => !S.linked && !S.connecting && !S.dirty && !S.progress;

// A new build, all its files cached, waits for the old build's pages to
// close; an idle page lets it take over at once and loads itself again
// from the new build.
function takeOverWhenIdle(registration) {
  const { serviceWorker } = navigator;
  const offer = (worker) => {
    if (!worker || !serviceWorker.controller || !idle()) return;
    serviceWorker.addEventListener('controllerchange', () => location.reload(), { once: true });
    worker.postMessage({ type: 'take-over' });
  };
  offer(registration.waiting);
  registration.addEventListener('updatefound', () => {
    const worker = registration.installing;
    worker?.addEventListener('statechange', () => {
      if (worker.state === 'installed') offer(worker);
    });
  });
}

export async function keepForOffline() {
  if (DESKTOP || !OFFLINE || !globalThis.navigator?.serviceWorker) return;
  try {
    takeOverWhenIdle(await navigator.serviceWorker.register(besideScripts('offline_worker.js')));
  } catch {
    // Without it the site still works, only not without internet.
  }
}

let offered = null;

export function offerInstalling() {
  if (DESKTOP) return;
  const box = $('#install');
  window.addEventListener('beforeinstallprompt', (event) => {
    event.preventDefault();
    offered = event;
    box.hidden = false;
  });
  window.addEventListener('appinstalled', () => {
    offered = null;
    box.hidden = true;
  });
  $('#install-app').addEventListener('click', async () => {
    if (!offered) return;
    const prompt = offered;
    offered = null;
    await prompt.prompt();
    const { outcome } = await prompt.userChoice;
    if (outcome === 'accepted') box.hidden = true;
    else offered = prompt;
  });
}
