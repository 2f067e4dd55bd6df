// The drawings with every drawer that is there: each drawer module registers
// itself with the engine when it loads. A module not written yet is simply
// absent, and its design type keeps its plain family drawing; any other
// failure to load (a fault inside a drawer) is thrown, not hidden.
import { art, PAINT, registered } from './art.js';

export const DRAWER_MODULES = ['./pedal.js', './amp.js', './cab.js', './unit.js', './instrument.js', './own.js'];

const absent = (error, module) => {
  const text = String(error?.message ?? error);
  const file = module.slice(2);
  return (error?.code === 'ERR_MODULE_NOT_FOUND' || /Failed to fetch dynamically imported module|Importing a module script failed/.test(text))
    && text.includes(file);
};

await Promise.all(DRAWER_MODULES.map((module) => import(module).catch((error) => {
  if (!absent(error, module)) throw error;
})));

export { art, PAINT, registered };
