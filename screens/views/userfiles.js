// The "IRs & NAM" tab (view `files`): where the player's own cabinet IRs and
// NAM captures meet the pedal's user slots. The site that ships only says
// where to upload for now; a site built with uploads switched on lists the
// slots, renames and empties them, turns a WAV into the pedal's IR and sends
// it, and reads a NAM capture to show what is in it.
import { $, fill, h } from '../controls/dom.js';
import { S } from '../model/state.js';
import { draw } from '../model/draw.js';
import { ask, toast } from '../controls/dialogs.js';
import { send } from '../link/connection.js';
import { tab } from './frame.js';
import { SIMULATED } from '../link/shell.js';
import { FILES_ENABLED } from '../switches.js';
import { IR, PLOT_HEIGHT, PLOT_WIDTH, describeConversion, plotPath } from '../files/ir.js';
import { factsLine, gearLine, readNam } from '../files/nam.js';
import { CLONE_GROUPS, FILE_KINDS, GROUP_SIZE, SLOTS, firstEmpty, namSlot, slotName, typedName } from '../model/slots.js';

export const TEXTS = {
  notAvailable: 'Uploading IRs and NAM captures is not available in this editor yet. Use the official Ampero Editor.',
  officialOnly: '.clo and .tone files come from the official Ampero Editor. This editor cannot read them.',
  notWav: 'An IR is a .wav file.',
  bigWav: 'This WAV is too big for an IR.',
  notNam: 'A NAM capture is a .nam file.',
  bigNam: 'This file is too big for a NAM capture.',
  cannotSend: 'Sending is not possible yet. The pedal does not run a .nam as it is: a Sound Clone slot holds a small model of Hotone\'s own, made by the converter inside the official Ampero Editor (Load Sound Clone). This editor does not have that step, so for now use the official editor for this file.',
};

const BIGGEST_WAV = 60000000;
const BIGGEST_NAM = 40000000;
const UPLOAD_PACKETS = 295;

// The tab's own state: the IR ready to send and the NAM file that was read,
// with the slots chosen for them (null: the default one).
export const F = { ir: null, slot: null, note: '', nam: null, namSlot: null };
let chosen = 0; // counts the files taken, so the tab knows to draw them

const WHY_KEEP = {
  ir: 'The pedal cannot send an IR back, so keep the original WAV if you want it again.',
  nam: 'The pedal cannot send a Sound Clone back, so keep the original capture if you want it again.',
};

const busy = () => Boolean(S.progress);

// ---- Files coming in -------------------------------------------------------

export async function chooseWav(file) {
  if (!/\.wav$/i.test(file.name)) return toast(TEXTS.notWav, true);
  if (file.size > BIGGEST_WAV) return toast(TEXTS.bigWav, true);
  let ir;
  try {
    ir = IR.convert(new Uint8Array(await file.arrayBuffer()), file.name);
  } catch (error) {
    return toast(String(error?.message ?? error), true);
  }
  Object.assign(F, { ir, slot: null, note: describeConversion(ir.info) });
  chosen += 1;
  tab('files');
  draw('files');
}

export async function chooseNam(file) {
  if (!/\.nam$/i.test(file.name)) return toast(TEXTS.notNam, true);
  if (file.size > BIGGEST_NAM) return toast(TEXTS.bigNam, true);
  let facts;
  try {
    facts = readNam(await file.text(), file.name.replace(/\.nam$/i, ''));
  } catch (error) {
    return toast(String(error?.message ?? error), true);
  }
  Object.assign(F, { nam: { source: file.name, facts, name: facts.name }, namSlot: null });
  chosen += 1;
  tab('files');
  draw('files');
}

// Offered every dropped file that no other screen takes; answers whether it
// was one for this tab.
export async function droppedFile(file) {
  const name = file.name.toLowerCase();
  const ours = ['.wav', '.nam', '.clo', '.tone'].some((ending) => name.endsWith(ending));
  if (!ours) return false;
  if (!FILES_ENABLED) toast(TEXTS.notAvailable, true);
  else if (name.endsWith('.wav')) await chooseWav(file);
  else if (name.endsWith('.nam')) await chooseNam(file);
  else toast(TEXTS.officialOnly, true);
  return true;
}

// The file choosers live outside the tab, so a redraw never takes one away
// while its window is open.
const choosers = {};
function chooser(kind) {
  if (!choosers[kind]) {
    const input = h('input', {
      type: 'file',
      id: `choose-${kind}`,
      accept: kind === 'wav' ? '.wav,audio/wav,audio/x-wav,audio/wave' : '.nam',
      hidden: true,
      onchange: () => {
        const [file] = input.files;
        input.value = ''; // so that the same file can be chosen again
        if (file) (kind === 'wav' ? chooseWav : chooseNam)(file);
      },
    });
    document.body.append(input);
    choosers[kind] = input;
  }
  return choosers[kind];
}

// ---- Questions and commands ------------------------------------------------

async function renameSlot(kind, slot) {
  const current = slotName(S.user, kind, slot);
  const field = h('input', { type: 'text', maxlength: '16', value: current, 'aria-label': 'Name', autocomplete: 'off', spellcheck: 'false' });
  setTimeout(() => {
    field.focus();
    field.select();
  }, 30);
  const yes = await ask(`Rename ${FILE_KINDS[kind]} ${slot + 1}`, 'The pedal shows the first 16 characters.', 'Rename', field);
  const name = typedName(field.value);
  if (!yes || !name || name === current || busy()) return;
  send(`filename ${kind} ${slot} ${name}`);
}

async function emptySlot(kind, slot) {
  const name = slotName(S.user, kind, slot);
  const text = `"${name}" is removed from the pedal. ${WHY_KEEP[kind]} Presets that use it will play without it.`;
  if (!(await ask(`Empty ${FILE_KINDS[kind]} ${slot + 1}?`, text, 'Empty it')) || busy()) return;
  send(`filedel ${kind} ${slot}`);
}

async function sendIr() {
  const { ir } = F;
  if (!ir) return;
  const slot = F.slot ?? firstEmpty(S.user, 'ir');
  const name = typedName(ir.name) || 'IR';
  const held = slotName(S.user, 'ir', slot);
  const said = [`"${name}" goes into IR slot ${slot + 1}.`];
  if (held) said.push(`"${held}" there is replaced, and the pedal cannot send it back.`);
  if (!SIMULATED) said.push('This has been tried on a simulated pedal only. If something looks wrong, switch the pedal off and on.');
  if (!(await ask('Send the IR?', said.join(' '), 'Send it')) || !S.linked || busy()) return;
  S.progress = { what: 'Sending the IR', done: 0, total: UPLOAD_PACKETS };
  draw('files', 'backup');
  send(`fileput ir ${slot} ${name}\n${IR.toHex(ir.samples)}`);
}

// ---- Drawing ---------------------------------------------------------------

const panel = (id, title, ...children) => h('section', { class: 'card files-panel', id, 'aria-labelledby': `${id}-title` },
  h('h2', { id: `${id}-title`, text: title }), ...children);

function advice() {
  return h('section', { class: 'card files-panel wide', id: 'files-advice', 'aria-labelledby': 'files-advice-title' },
    h('h2', { id: 'files-advice-title', text: 'IRs and NAM captures' }),
    h('p', { text: 'Uploading your own cabinet IRs (.wav) and NAM captures to the pedal is not available in this editor yet.' }),
    h('p', {}, 'For now, use the official Ampero Editor from Hotone: ', h('b', { text: 'Load IR' }), ' for cabinet IRs and ',
      h('b', { text: 'Load Sound Clone' }), ' for NAM captures. Uploading from this editor will be available in a future update.'),
    h('p', { class: 'small', text: 'The official Ampero Editor keeps working as before. Close it before you open this one, and the other way round: only one of them can talk to the pedal at a time.' }));
}

function slotRow(kind, slot) {
  const name = slotName(S.user, kind, slot);
  const n = slot + 1;
  const word = FILE_KINDS[kind];
  const shut = !name || busy();
  return h('li', { class: 'slot-row' },
    h('span', { class: 'label slot-number', text: String(n) }),
    name ? h('span', { class: 'slot-name', text: name }) : h('span', { class: 'slot-name none', text: S.linked ? 'empty' : '–' }),
    h('button', { type: 'button', class: 'btn link', id: `rename-${kind}-${slot}`, text: 'Rename', 'aria-label': `Rename ${word} ${n}`, disabled: shut, onclick: () => renameSlot(kind, slot) }),
    h('button', { type: 'button', class: 'btn link', id: `empty-${kind}-${slot}`, text: 'Empty', 'aria-label': `Empty ${word} ${n}`, disabled: shut, onclick: () => emptySlot(kind, slot) }));
}

const rows = (kind, first, count) => h('ul', { class: 'slot-rows' },
  Array.from({ length: count }, (_, i) => slotRow(kind, first + i)));

function irSlots() {
  return panel('ir-slots', 'Cabinet IRs',
    h('p', { class: 'muted', text: 'Your own impulse responses, ten slots. A CAB block loads them as user cabinets.' }),
    rows('ir', 0, SLOTS));
}

function cloneSlots() {
  return panel('clone-slots', 'Sound Clones',
    h('p', { class: 'muted', text: 'NAM captures, as the pedal keeps them: ten slots, 1 to 5 for FX 1 and FX 2, 6 to 10 for AMP.' }),
    CLONE_GROUPS.flatMap((group) => [
      h('h3', { class: 'group-head' }, group.name, ' ', h('span', { class: 'small', text: group.span })),
      rows('nam', group.first, GROUP_SIZE),
    ]));
}

const slotOption = (kind, slot) => h('option', { value: String(slot), text: `${slot + 1}  ${slotName(S.user, kind, slot) || '(empty)'}` });

const SVG = 'http://www.w3.org/2000/svg';
function svg(tag, attributes) {
  const element = document.createElementNS(SVG, tag);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  return element;
}

function plot(samples) {
  const picture = svg('svg', {
    class: 'ir-plot', viewBox: `0 0 ${PLOT_WIDTH} ${PLOT_HEIGHT}`, preserveAspectRatio: 'none', role: 'img', 'aria-label': 'The shape of the IR',
  });
  const title = svg('title', {});
  title.textContent = 'The shape of the IR';
  picture.append(title,
    svg('line', { class: 'middle', x1: 0, y1: PLOT_HEIGHT / 2, x2: PLOT_WIDTH, y2: PLOT_HEIGHT / 2 }),
    svg('path', { class: 'shape', d: plotPath(samples) }));
  return picture;
}

function field(label, control) {
  return h('label', { class: 'field-row' }, h('span', { class: 'field-label', text: label }), control);
}

function addIr() {
  const ready = F.ir;
  const parts = [
    h('p', { class: 'muted', text: 'Choose a .wav file, or drop it anywhere on the page. It is made to fit the pedal: 44.1 kHz, 1024 samples, mono.' }),
    h('div', { class: 'choose' },
      h('button', { type: 'button', class: 'btn outline', id: 'choose-wav-button', text: ready ? 'Choose another WAV' : 'Choose a WAV', disabled: busy(), onclick: () => chooser('wav').click() })),
  ];
  if (ready) {
    const slots = h('select', { id: 'ir-slot', onchange: (event) => { F.slot = Number(event.target.value); } },
      Array.from({ length: SLOTS }, (_, slot) => slotOption('ir', slot)));
    slots.value = String(F.slot ?? firstEmpty(S.user, 'ir'));
    parts.push(h('div', { class: 'ready' },
      h('p', { class: 'source' }, h('b', { text: ready.source })),
      plot(ready.samples),
      h('p', { class: 'small note', id: 'ir-note', text: F.note }),
      h('div', { class: 'fields' },
        field('Name', h('input', { type: 'text', id: 'ir-name', maxlength: '16', value: ready.name, autocomplete: 'off', spellcheck: 'false', oninput: (event) => { ready.name = event.target.value; } })),
        field('Slot', slots)),
      h('div', { class: 'send' },
        h('button', { type: 'button', class: 'btn gold', id: 'send-ir', text: 'Send to the pedal', disabled: !S.linked || busy(), onclick: sendIr }),
        S.linked ? null : h('span', { class: 'small', text: 'Connect the pedal to send it.' }))));
  }
  return panel('add-ir', 'Add an IR', ...parts);
}

function addNam() {
  const read = F.nam;
  const parts = [
    h('p', { class: 'muted', text: 'Choose a .nam file, or drop it anywhere on the page. It is read here first, so you see what is in it.' }),
    h('div', { class: 'choose' },
      h('button', { type: 'button', class: 'btn outline', id: 'choose-nam-button', text: read ? 'Choose another NAM' : 'Choose a NAM', disabled: busy(), onclick: () => chooser('nam').click() })),
  ];
  if (read) {
    const { facts } = read;
    const slots = h('select', { id: 'nam-slot', onchange: (event) => { F.namSlot = Number(event.target.value); } },
      CLONE_GROUPS.map((group) => h('optgroup', { label: group.name },
        Array.from({ length: GROUP_SIZE }, (_, i) => slotOption('nam', group.first + i)))));
    slots.value = String(F.namSlot ?? namSlot(facts, S.user));
    const gear = gearLine(facts);
    parts.push(h('div', { class: 'ready' },
      h('p', { class: 'source' }, h('b', { text: read.source })),
      h('p', { class: 'facts', id: 'nam-facts', text: factsLine(facts) }),
      gear ? h('p', { class: 'muted', id: 'nam-gear', text: gear }) : null,
      h('div', { class: 'fields' },
        field('Name', h('input', { type: 'text', id: 'nam-name', maxlength: '16', value: read.name, autocomplete: 'off', spellcheck: 'false', oninput: (event) => { read.name = event.target.value; } })),
        field('Slot', slots)),
      h('div', { class: 'send' },
        h('button', { type: 'button', class: 'btn gold', id: 'send-nam', text: 'Send to the pedal', disabled: true, title: TEXTS.cannotSend, 'aria-describedby': 'nam-cannot' })),
      h('p', { class: 'small', id: 'nam-cannot', text: TEXTS.cannotSend })));
  }
  return panel('add-nam', 'Add a NAM capture', ...parts);
}

// The transfer's bar stays one element that each "progress" event only
// updates, so Cancel stays under the pointer while packets go out.
let bar = null;
function progressBar() {
  if (!bar) {
    const text = h('span', { class: 'progress-text' });
    const gauge = h('progress', { 'aria-label': 'Transfer' });
    const cancel = h('button', { type: 'button', class: 'btn outline', id: 'cancel-transfer', text: 'Cancel', onclick: () => send('cancel') });
    bar = { element: h('section', { class: 'card wide progress-bar', id: 'files-progress', 'aria-label': 'Transfer' }, text, gauge, cancel), text, gauge };
  }
  const { what, done, total } = S.progress;
  bar.text.textContent = `${what}: ${done} of ${total}`;
  bar.gauge.max = Math.max(1, total);
  bar.gauge.value = Math.min(done, total);
  return bar.element;
}

// Redraws keep the keyboard focus and a half-typed selection where they were.
function keepingFocus(area, build) {
  const active = document.activeElement;
  const id = active && area.contains(active) ? active.id : '';
  const selection = id && typeof active.selectionStart === 'number' ? [active.selectionStart, active.selectionEnd] : null;
  build();
  if (!id) return;
  const again = document.getElementById(id);
  if (!again || again.disabled) return;
  again.focus({ preventScroll: true });
  if (selection) again.setSelectionRange(...selection);
}

let drawnFrom = null; // what the tab's panels were last drawn from

export function drawFiles() {
  const area = $('#files');
  area.classList.toggle('files-full', FILES_ENABLED);
  if (!FILES_ENABLED) {
    fill(area, advice());
    return;
  }
  const from = JSON.stringify([S.linked, S.user, busy(), chosen]);
  if (from === drawnFrom && area.firstChild) {
    // Only the transfer's numbers moved.
    if (S.progress) progressBar();
    return;
  }
  drawnFrom = from;
  chooser('wav');
  chooser('nam');
  keepingFocus(area, () => fill(area, S.progress ? progressBar() : null, irSlots(), addIr(), cloneSlots(), addNam()));
}
