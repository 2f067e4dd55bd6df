// What differs between two presets, in the words the editor shows: the
// model list's names, values as the knobs show them, the scenes bar's
// names. The head and the Backup view both list them.
import { S } from '../model/state.js';
import { differences } from '../model/differences.js';
import { shownOf } from '../controls/knob.js';
import { SCENE_NAMES } from './scenes.js';

// `scenes`: { from, to } scene records, or nothing when they are not known.
export const changesOf = (from, to, scenes) =>
  differences(from, to, { catalog: S.catalog, valueText: shownOf, sceneNames: SCENE_NAMES, scenes });

// The live scenes of the edit buffer as a scene record without contents.
export const liveScenes = (scenes) => (scenes
  ? { present: scenes.present, names: [...scenes.names], colours: [...scenes.colours] }
  : undefined);
