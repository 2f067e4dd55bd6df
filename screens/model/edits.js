// Every command line that changes the current preset leaves from here, one
// sender per kind of edit. Each sender changes the screens' copy at once,
// sends the line and marks the preset changed; the core's next "current"
// event confirms or replaces the copy.
//
// Values that follow a hand (a knob dragged, a wheel turned) go out at most
// once per animation frame, always with the last value; every other edit goes
// out at once, after anything still waiting, so lines keep their order.
import { S } from './state.js';

export const WIRE = {
  send: () => {},
  touch: () => {},
  // A hidden page gets no animation frames: the timer makes sure the last
  // value still leaves.
  frame: (run) => {
    requestAnimationFrame(run);
    setTimeout(run, 100);
  },
};

const waiting = new Map();
let planned = false;

function flushWaiting() {
  planned = false;
  const lines = [...waiting.values()];
  waiting.clear();
  for (const line of lines) WIRE.send(line);
}

function soon(key, line) {
  // A newer value of the same thing takes the place of the older one at the
  // end of the queue, behind any edit made in between.
  waiting.delete(key);
  waiting.set(key, line);
  if (!planned) {
    planned = true;
    WIRE.frame(() => {
      if (planned) flushWaiting();
    });
  }
}

function now(line) {
  if (waiting.size > 0) flushWaiting();
  WIRE.send(line);
}

export const flushEdits = () => {
  if (waiting.size > 0) flushWaiting();
};

const blockOf = (block) => S.preset.blocks[block];

export function putParam(block, index, value) {
  const target = blockOf(block);
  target.params[index] = value;
  soon(`param ${block} ${target.model} ${index}`, `param ${block} ${target.model} ${index} ${value}`);
  WIRE.touch();
}

export function setPower(block, on) {
  blockOf(block).on = on;
  now(`power ${block} ${on ? 1 : 0}`);
  WIRE.touch();
}

// A new model starts from its own defaults, as the pedal does.
export function setModel(block, model) {
  const target = blockOf(block);
  target.model = model.code;
  for (const param of model.params) target.params[param.i] = param.def;
  now(`model ${block} ${model.code}`);
  WIRE.touch();
}

export function setChain(order) {
  S.preset.chain = [...order];
  now(`chain ${S.bank} ${S.patch} ${order.join(' ')}`);
  WIRE.touch();
}

export function setCtrl(block, mask) {
  S.preset.ctrl[block] = mask;
  now(`ctrl ${block} ${mask}`);
  WIRE.touch();
}

export function aimKnob(n, aim) {
  S.preset.knobs[n] = { ...aim };
  now(`knob ${n} ${aim.module} ${aim.effect} ${aim.param}`);
  WIRE.touch();
}

export function aimExp(t, aim) {
  Object.assign(S.preset.exp[t], { module: aim.module, effect: aim.effect, param: aim.param });
  now(`exp ${t} ${aim.module} ${aim.effect} ${aim.param}`);
  WIRE.touch();
}

export const RANGE_FIELDS = ['min', 'max', 'curve'];

export function setExpRange(t, which, value) {
  S.preset.exp[t][RANGE_FIELDS[which]] = value;
  now(`exprange ${t} ${which} ${value}`);
  WIRE.touch();
}

export function setExpVolume(on) {
  S.preset.expVolume = on;
  now(`expvolume ${on ? 1 : 0}`);
  WIRE.touch();
}
