// Turns each event of the core into a change of the state record and a
// request to redraw. The effects (drawing, messages, files) are handed in, so
// that the same table serves the page and the tests.
import { EVERYTHING, NOT_SAVED, USER, forget, keepShown, patchLabel } from '../model/state.js';

// effects: draw(...keys), toast(message, error), drawName(bank, patch),
// writeBackup(target, event), keepExport(target, event), jobDone(event),
// storedRead(event) (gives whether the export was the screens' own read)
export function receive(event, S, effects) {
  const { draw, toast } = effects;
  switch (event.type) {
    case 'connected':
      // A preset kept through a dropped link is the pedal's again only once
      // the new connection reports it.
      Object.assign(S, { linked: true, connecting: false, problem: '', kju: event.kju ?? null, dropped: null, reconnected: S.preset !== null });
      draw(...EVERYTHING);
      break;
    case 'disconnected':
      if (S.preset && (S.linked || S.dropped)) keepShown(S, event.why);
      else forget(S);
      S.problem = event.why;
      draw(...EVERYTHING);
      break;
    case 'current': {
      const moved = S.preset === null || S.reconnected || S.bank !== event.bank || S.patch !== event.patch;
      S.reconnected = false;
      if (moved) {
        S.dirty = false;
        S.dirtyWhy = NOT_SAVED;
        S.shownBank = event.bank;
      }
      // The refresh read the stored version too: an edit buffer that differs
      // is not saved, whoever changed it.
      if (event.saved === false && !S.dirty) Object.assign(S, { dirty: true, dirtyWhy: NOT_SAVED });
      // The order the screens drew stays known through later readings of the
      // same preset: only the player moves it here.
      if (!moved && S.chainKnown && event.chainKnown === false && S.preset?.chain) {
        event.preset.chain = [...S.preset.chain];
      } else {
        S.chainKnown = event.chainKnown !== false;
      }
      Object.assign(S, { preset: event.preset, bank: event.bank, patch: event.patch });
      if (moved) draw('presets', 'list');
      else draw('presets');
      break;
    }
    case 'name':
      if (S.names[event.bank] && event.patch >= 0 && event.patch < S.names[event.bank].length) {
        S.names[event.bank][event.patch] = event.name;
        effects.drawName?.(event.bank, event.patch);
      }
      break;
    case 'userNames':
      S.user = { ir: event.ir ?? [], nam: event.nam ?? [] };
      draw('presets', 'files');
      break;
    case 'scenes':
      S.scenes = event;
      draw('scenes');
      break;
    case 'kju':
      S.settings = event;
      draw('kju');
      break;
    case 'saved':
      S.dirty = false;
      S.saving = false;
      S.dirtyWhy = NOT_SAVED;
      toast(`Saved to ${patchLabel(USER, event.patch)}`);
      draw('head');
      break;
    case 'progress':
      S.progress = { what: event.what, done: event.done, total: event.total };
      draw('backup', 'files');
      break;
    case 'backup': {
      const target = S.backupTo;
      S.progress = null;
      S.backupTo = null;
      effects.writeBackup?.(target, event);
      draw('backup');
      break;
    }
    case 'copied':
      S.clip = { label: event.label, name: event.name };
      toast(`Copied ${event.label} ${event.name}. Right-click a user preset to paste it.`);
      break;
    case 'exported': {
      // The screens' own read of a stored version is no file, unless the
      // player also asked for that export.
      const stored = effects.storedRead?.(event) ?? false;
      if (stored && !S.exportTo) break;
      const target = S.exportTo;
      S.exportTo = null;
      effects.keepExport?.(target, event);
      break;
    }
    case 'done':
      S.progress = null;
      if (S.saving) {
        S.saving = false;
        draw('head');
      }
      effects.jobDone?.(event);
      toast(event.message, event.ok === false);
      draw('backup', 'files');
      break;
    default:
      break;
  }
}
