// What each model is: its family, the real gear it follows and a few words
// about it, for the block editor, the model picker and the chain board.
// Names are the model list's own, matched exactly (case and spaces as there).
// Brand names appear only to say which gear inspired a model.

// Family key -> [display name, general description].
export const KINDS = {
  comp: ['Compressor', 'Evens out your playing: soft notes come up, hard hits are held back, and notes sustain longer.'],
  boost: ['Boost', 'Makes the signal stronger with little colour of its own, to push an amp or lift a solo.'],
  overdrive: ['Overdrive', 'Warm, soft clipping like a tube amp pushed hard. It cleans up when you play gently.'],
  distortion: ['Distortion', 'Harder clipping with more gain and sustain, for rock and metal.'],
  fuzz: ['Fuzz', 'The wildest kind of gain: thick, woolly and squared off.'],
  wah: ['Wah', 'A filter that sweeps with your foot or with your touch and makes the guitar "talk".'],
  chorus: ['Chorus', 'Doubles the sound with a slightly detuned, moving copy: wider and shimmering.'],
  flanger: ['Flanger', 'A very short moving delay: the jet plane sweep.'],
  phaser: ['Phaser', 'Moving notches in the tone that give a slow, swirling motion.'],
  vibrato: ['Vibrato', 'Bends the pitch up and down.'],
  tremolo: ['Tremolo', 'Turns the volume up and down in rhythm.'],
  vibe: ['Vibe', 'The throbbing, liquid swirl of the late 1960s.'],
  pitch: ['Pitch', 'Adds notes above or below what you play.'],
  synth: ['Special effect', 'Changes the signal into something new: lo-fi, ring, telephone, filters.'],
  gate: ['Noise gate', 'Silences hum and hiss between notes.'],
  acsim: ['Acoustic simulator', 'Makes an electric guitar sound closer to an acoustic.'],
  clean: ['Clean amp', 'An amplifier voiced for clear tone with plenty of headroom.'],
  crunch: ['Crunch amp', 'An amplifier at the edge of breakup: rock rhythm.'],
  lead: ['High gain amp', 'Saturated, singing tone for heavy rhythm and solos.'],
  bassamp: ['Bass amp', 'An amplifier or preamp made for bass.'],
  preamp: ['Acoustic preamp', 'Shapes the signal of an acoustic instrument.'],
  nam: ['Your capture', "A capture of your own, loaded into the pedal. It keeps the file's name."],
  cab: ['Speaker cabinet', 'The speakers and the box: they set much of the tone you hear.'],
  body: ['Instrument body', 'The resonance of an acoustic instrument, for a pickup that sounds flat.'],
  ir: ['Your IR', 'An impulse response of your own: a cabinet and microphone captured in a file.'],
  eq: ['Equaliser', 'Raises or lowers parts of the tone, from bass to treble.'],
  delay: ['Delay', 'Repeats what you play, from a short slapback to long echoes.'],
  reverb: ['Reverb', 'The sound of a space around you: room, hall, plate or spring.'],
};

// The family of a model the gear table does not name, by its block.
export const BY_BLOCK = {
  FX1: 'synth', FX2: 'synth', AMP: 'crunch', NR: 'gate', CAB: 'cab', EQ: 'eq', FX3: 'synth', DLY: 'delay', RVB: 'reverb',
};

// Photo key -> credit row { file, title, by, licence, licenceUrl, page }.
// This edition carries no photos of real gear, so the table is empty and a
// gear row's photo key finds nothing here: the block editor then shows the
// drawing alone and the credits list no photos.
export const PHOTOS = {};
export const photoOf = (key) => (key && Object.hasOwn(PHOTOS, key) ? PHOTOS[key] : undefined);

const own = (table, key) => (Object.hasOwn(table, key) ? table[key] : undefined);

// What the screens show about a model: its family and words, and for the
// pedal's own models what it is based on, whether it is the maker's own
// design, and the key of a photo.
export function gearOf(block, name, userKind) {
  if (userKind) {
    const [kindName, text] = KINDS[userKind];
    return { kind: userKind, kindName, text };
  }
  const [rowKind, rowBased, photo] = own(GEAR, name) ?? [];
  const kind = rowKind ?? BY_BLOCK[block] ?? 'synth';
  const about = own(ABOUT, name);
  const [kindName, kindText] = KINDS[kind];
  const record = { kind, kindName, text: kindText, based: rowBased, own: false, photo };
  if (about) {
    record.text = about[1];
    record.based = about[0];
    record.own = about[0] === '';
  }
  return record;
}

// Model -> [family, short name of the real gear it is based on, photo key].
export const GEAR = {
  'Green Drive': ['overdrive', 'Ibanez TS808 Tube Screamer', 'ts808'],
  'Squeezer': ['comp'],
  'Tweed Lux': ['crunch', 'Fender Tweed Deluxe', 'deluxe'],
  'Glacian Drive': ['lead', 'Bogner Shiva', 'bogner'],
  'UK Lead 4x12': ['cab', 'Marshall 1960AV', 'jcm900'],
  'Dreadnought 1': ['body', 'Dreadnought guitar', 'dreadnought'],
  'Mag Eko': ['delay', 'Solid state tape echo', 're201'],
  'Satisfaction': ['fuzz'],
};

// Model -> [what it follows (empty: the maker's own design), a few words].
export const ABOUT = {
  'Green Drive': ['Ibanez TS808 Tube Screamer', 'The little green overdrive of 1979: soft clipping and a mid hump that pushes a tube amp.'],
  'Squeezer': ['', 'A studio-style compressor with a full set of controls and its own tone knob.'],
  'Grand Vibrato': ['Boss CE-1 Chorus Ensemble (vibrato)', 'The vibrato side of the same 1976 unit: a warm, dreamy pitch wobble.'],
  'Room': ['A small room', 'Short, natural reflections.'],
  'Double Bass': ['Double bass', 'The upright bass: big, woody and short.'],
};
