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

// One row per model: name, family (empty: the block's family), the real
// gear it is based on in short, the key of its photo, what it follows in the
// longer form of the description (null: the same as the short one; empty for
// the maker's own designs), and a few words about it.
const ROWS = [
  // Compressors, boosts
  ['Comprosso', 'comp', 'Ross Compressor', '', 'Ross Compressor (grey box)', 'A two-knob compressor of the late 1970s, famous for its gentle squash and long, even sustain on clean parts.'],
  ['Squeezer', 'comp', '', '', '', 'A studio-style compressor with a full set of controls and its own tone knob.'],
  ['Affinity Boost', 'boost', 'Xotic EP Booster', '', 'Xotic EP Booster (after the Echoplex preamp)', 'A tiny boost modelled on the preamp of an old tape echo: a little extra sparkle and fatness for any amp.'],
  ['FET Boost', 'boost', 'JFET clean boost', '', 'A JFET clean boost', 'A clean transistor boost with a wide range, to hit the front of an amp harder.'],
  ['Enhancer', 'boost', '', '', '', 'Lifts the presence and detail of the sound without adding gain you can hear.'],
  ['Gated Boost', 'boost', '', '', '', 'A boost with a noise gate built in, so the extra level comes without the extra hiss.'],
  // Overdrives
  ['Green Drive', 'overdrive', 'Ibanez TS808 Tube Screamer', 'ts808', null, 'The little green overdrive of 1979: soft clipping and a mid hump that pushes a tube amp.'],
  ['Super Drive', 'overdrive', 'Boss SD-1 Super OverDrive', '', null, 'The yellow compact overdrive: asymmetric clipping with a bright, singing edge.'],
  ['Screamood', 'overdrive', 'Ibanez TS9 Tube Screamer', '', null, 'The later green screamer: a touch brighter and firmer than its forebear.'],
  ['Zen Garden', 'overdrive', 'Hermida Zendrive', '', null, 'A smooth, vocal boutique overdrive voiced after a famous dumble-style amp.'],
  ['Magic T', 'overdrive', 'Paul Cochrane Timmy', '', null, 'A transparent low-gain drive with cut-only bass and treble and a bright switch.'],
  ['Blues Butter', 'overdrive', 'Marshall Bluesbreaker pedal', 'bluesbreaker', 'Marshall Bluesbreaker pedal (1991)', 'An open, amp-like overdrive that stays clear with chords and breaks up with your pick.'],
  ['Dr. Blues', 'overdrive', 'Boss BD-2 Blues Driver', 'bd2', null, 'The blue compact drive: touch-sensitive, raw and full of harmonics.'],
  ['Precise Attack', 'overdrive', '', '', '', 'A tight overdrive with a quick attack, voiced to keep fast riffs clear.'],
  // Fuzz
  ['Big Pie', 'fuzz', 'Electro-Harmonix Big Muff Pi', 'bigmuff', null, 'A huge, sustaining fuzz with a scooped middle: the wall of sound.'],
  ['Face Fuzz', 'fuzz', 'Dallas Arbiter Fuzz Face', 'fuzzface', null, 'The round fuzz of the late 1960s: warm, woolly and cleaning up with your volume knob.'],
  ['Bend Fuzz', 'fuzz', 'Sola Sound Tone Bender MKII', 'tonebender', null, 'A three-transistor fuzz with a cutting, raspy voice.'],
  ['Satisfaction', 'fuzz', '', '', '', 'A buzzing, squared-off fuzz for riffs that sound like a horn section.'],
  // Distortion
  ['Black Tail', 'distortion', 'ProCo RAT', 'rat', null, 'The black distortion with the filter knob: from gritty crunch to full-on fuzz.'],
  ['Smooth Dist', 'distortion', 'MXR Distortion+', '', null, 'A simple two-knob distortion with a smooth, compressed top.'],
  ['Governor', 'distortion', "Marshall Guv'nor", 'guvnor', null, 'An amp in a box from the late 1980s, with a full tone stack of its own.'],
  ['Crunchist', 'distortion', 'Boss DS-1 Distortion', '', null, 'The orange compact distortion: bright, tight and everywhere since 1978.'],
  ['Bass Crusher', 'distortion', 'Darkglass Microtubes B7K', '', null, 'A bass distortion that keeps the low end clean under its growl.'],
  ['Solid Steel', 'distortion', 'Boss MT-2 Metal Zone', '', null, 'A high-gain metal distortion with a powerful, sweepable middle.'],
  // Gates
  ['Smart Gate', 'gate', 'Boss NS-2 Noise Suppressor', '', null, 'Follows your playing and closes gently when you stop.'],
  ['Fast Gate', 'gate', 'ISP Decimator', '', null, 'A fast gate that shuts off noise between high-gain chugs without cutting the tails.'],
  // Acoustic simulators
  ['AC Sim', 'acsim', 'Boss AC-2 Acoustic Simulator', '', null, 'Turns an electric guitar into something close to an acoustic strummed in a room.'],
  ['Acoustic Refiner', 'acsim', '', '', '', 'Shapes a piezo or magnetic pickup into a fuller, more natural acoustic tone.'],
  // Wahs
  ['Toucher', 'wah', 'Musitronics Mu-Tron III', '', 'Musitronics Mu-Tron III envelope filter', 'The envelope filter of 1970s funk: the harder you play, the wider it opens.'],
  ['Crier', 'wah', 'Morley Power Wah', '', null, 'A wide, smooth wah sweep from an optical pedal.'],
  ['Voxy Wah', 'wah', 'Vox V847 Wah', '', null, 'The original wah voice: vocal and rounded.'],
  ['Cry Wah', 'wah', 'Dunlop Cry Baby GCB95', 'crybaby', null, 'The best-known wah of all: a sharp, throaty sweep.'],
  ['Bass Press', 'wah', 'Dunlop 105Q Bass Wah', '', null, 'A wah voiced for bass, with some of the dry low end kept under the sweep.'],
  // Pitch
  ['Clean Octa', 'pitch', 'Boss OC-2 Octave', '', null, 'Adds one and two octaves below what you play, for bass lines on a guitar.'],
  ['Harmony', 'pitch', '', '', '', 'Adds a second voice a set interval away, kept to the key and scale you choose.'],
  ['Classic PS', 'pitch', 'DigiTech Whammy', '', null, 'The red pitch pedal: dive bombs and octave jumps under your foot.'],
  ['Pitch Shift', 'pitch', '', '', '', 'Shifts your notes up or down by up to two octaves.'],
  ['Detune', 'pitch', '', '', '', 'A copy tuned a few cents away, for a thick doubled sound.'],
  // Special effects
  ['Telephone Line', 'synth', '', '', '', 'Squeezes the sound through a narrow, crackling band, like an old telephone.'],
  ['Path Filter', 'synth', '', '', '', 'A resonant filter that moves by itself in time with the tempo.'],
  ['Bit Krusher', 'synth', '', '', '', 'Cuts the sound into fewer bits and samples: crunchy, retro and digital.'],
  ['Ring Mod', 'synth', 'Moog MF-102 Ring Modulator', '', null, 'Multiplies your signal by a tone: metallic, bell-like and out of tune on purpose.'],
  ['Sweller', 'synth', 'Boss SG-1 Slow Gear', '', null, 'Fades every note in, like a violin or a turned volume knob.'],
  // Modulation
  ['Aozora Chorus', 'chorus', 'Boss CE-2 Chorus', '', null, 'The light-blue compact chorus: warm, analogue and wide.'],
  ['Grand Choruium', 'chorus', 'Boss CE-1 Chorus Ensemble', '', 'Boss CE-1 Chorus Ensemble (chorus)', 'The first chorus pedal, of 1976: a big box with a lush, deep swirl.'],
  ['Liquid C', 'chorus', 'Electro-Harmonix Small Clone', '', null, 'A simple, watery chorus beloved of the early 1990s.'],
  ['Choruium B', 'chorus', 'Boss CE-2B Bass Chorus', '', null, 'A chorus for bass that keeps the lowest notes steady.'],
  ['Jetter', 'flanger', 'MXR M117 Flanger', '', null, 'A studio-grade flanger with a deep, resonant sweep.'],
  ['Jetter B', 'flanger', 'Boss BF-2 Flanger', '', null, 'The purple compact flanger: metallic and jet-like.'],
  ['Jetter N', 'flanger', '', '', '', 'A gentle flanger that adds a slow shimmer without taking over.'],
  ['Trem Jet', 'flanger', '', '', '', 'A flanger with a tremolo on top, for a pulsing, swooshing sound.'],
  ['Pulser', 'tremolo', 'Boss TR-2 Tremolo', '', null, 'A smooth compact tremolo, from gentle throb to hard chop.'],
  ['Helicopter', 'tremolo', '', '', '', 'A hard, square-wave tremolo that chops the sound like rotor blades.'],
  ['Custom Trem', 'tremolo', 'Fulltone Supa-Trem', '', null, 'A tremolo with its wave and its duty set to taste.'],
  ['Grand Vibrato', 'vibrato', 'Boss CE-1 Chorus Ensemble', '', 'Boss CE-1 Chorus Ensemble (vibrato)', 'The vibrato side of the same 1976 unit: a warm, dreamy pitch wobble.'],
  ['Shiver T', 'vibrato', 'Boss VB-2 Vibrato', '', null, 'A true pitch vibrato with a rise time, seasick or subtle.'],
  ['90 Phaser', 'phaser', 'MXR Phase 90', 'phase90', null, 'The orange one-knob phaser: a simple, juicy swirl.'],
  ['Green Phaser', 'phaser', 'Boss PH-1 Phaser', '', null, 'An early compact phaser, with depth and resonance of its own.'],
  ['Revolver', 'vibe', 'Shin-ei Uni-Vibe', 'univibe', null, 'A phase shifter made to sound like a rotating speaker: the throb of the late 1960s.'],
  // Clean amps
  ['Baseman Norm', 'clean', 'Fender Bassman (normal channel)', 'bassman', 'Fender 5F6-A Bassman (normal channel)', 'The tweed 4x10 of 1959 on its warm normal channel.'],
  ['Black Twin', 'clean', 'Fender Twin Reverb', 'twin', 'Fender Twin Reverb (blackface)', 'The loud, clean blackface combo: glassy highs and endless headroom.'],
  ['Jazz Clean', 'clean', 'Roland JC-120 Jazz Chorus', 'jc120', null, 'The solid-state clean of the 1980s: cold, clear and wide.'],
  ['Emperor Clean', 'clean', 'Two-channel British boutique combo', '', 'A two-channel British boutique combo (clean channel)', 'A rich, round clean with a soft top end.'],
  ['Superstar Clean', 'clean', 'Fender Super-Sonic', '', 'Fender Super-Sonic (vintage channel)', 'A modern blackface-style clean with a bit more low end.'],
  ['Glacian Clean', 'clean', 'Bogner Shiva', 'bogner', 'Bogner Shiva (clean channel)', 'A full, sparkling clean from a German-Californian boutique head.'],
  ['Tweed Prince', 'clean', 'Fender Tweed Princeton', '', null, 'A small tweed amp: sweet and simple, breaking up early.'],
  ['Black Prince', 'clean', 'Fender Princeton Reverb', 'princeton', 'Fender Princeton Reverb (blackface)', 'The studio favourite: a small blackface combo with a bell-like clean.'],
  ['Match 30 Clean', 'clean', 'Matchless DC-30', '', 'Matchless DC-30 (clean)', 'A class A boutique combo: chimey, open and touch-sensitive.'],
  // Crunch amps
  ['Tweed Lux', 'crunch', 'Fender Tweed Deluxe', 'deluxe', 'Fender 5E3 Tweed Deluxe', 'The small tweed combo of the 1950s: it growls as soon as you turn it up.'],
  ['Baseman Bright', 'crunch', 'Fender Bassman (bright channel)', 'bassman', 'Fender 5F6-A Bassman (bright channel)', 'The tweed 4x10 on its bright channel: the tone that inspired the British stacks.'],
  ['Voxy 30HW Norm', 'crunch', 'Vox AC30HW (normal)', 'ac30', 'Vox AC30HW (normal channel)', 'The British chime of the 1960s: jangling cleans that crunch when pushed.'],
  ['Voxy 30HW TB', 'crunch', 'Vox AC30HW (Top Boost)', 'ac30', 'Vox AC30HW (Top Boost channel)', 'The same combo with its Top Boost circuit: brighter and more aggressive.'],
  ['Emperor Drive', 'crunch', 'Two-channel British boutique combo', '', 'A two-channel British boutique combo (drive channel)', 'A warm, thick crunch from the same amp.'],
  ['Marshell 45', 'crunch', 'Marshall JTM45', 'plexi', null, 'The first British stack head, of 1962: round, bluesy crunch.'],
  ['Marshell 45+', 'crunch', 'Marshall JTM45 (hot-rodded)', 'plexi', 'Marshall JTM45 (modified for more gain)', 'The JTM45 with a little more gain and bite.'],
  ['Marshell 45 Jump', 'crunch', 'Marshall JTM45 (jumped)', 'plexi', 'Marshall JTM45 (both channels jumped)', 'Both channels linked for a fuller, fatter crunch.'],
  ['Marshell 50', 'crunch', 'Marshall 1987 Plexi 50W', 'plexi', 'Marshall 1987 Super Lead 50W (plexi)', 'The 50-watt plexi of the late 1960s: the classic rock crunch.'],
  ['Marshell 50+', 'crunch', 'Marshall 1987 Plexi 50W (hot-rodded)', 'plexi', 'Marshall 1987 Super Lead 50W (modified for more gain)', 'The plexi with more gain on tap for lead lines.'],
  ['Marshell 50 Jump', 'crunch', 'Marshall 1987 Plexi 50W (jumped)', 'plexi', 'Marshall 1987 Super Lead 50W (channels jumped)', 'The plexi with its channels joined by a short lead, the classic trick.'],
  ['Hot Kitty Drive', 'crunch', 'Bad Cat Hot Cat', '', null, 'A boutique class A combo: thick, harmonically rich crunch.'],
  ['Soloist 100 Crunch', 'crunch', 'Soldano SLO-100', 'soldano', 'Soldano SLO-100 (crunch channel)', 'The famous hot-rodded head on its crunch channel: tight and punchy.'],
  ['Marshell 800', 'crunch', 'Marshall JCM800 2203', 'jcm800', null, 'The 1980s single-channel head: the sound of hard rock and punk.'],
  ['Fryman B1', 'crunch', 'Friedman BE-100 (BE channel)', '', 'Friedman BE-100 (BE channel, first voicing)', 'A modded-plexi style head from California: fat and saturated crunch.'],
  ['Fryman B2', 'crunch', 'Friedman BE-100 (BE channel, tight)', '', 'Friedman BE-100 (BE channel, tight voicing)', 'The same channel voiced tighter and brighter.'],
  // High gain amps
  ['Superstar Drive', 'lead', 'Fender Super-Sonic', '', 'Fender Super-Sonic (burn channel)', 'The burn channel: high gain from a clean-amp maker.'],
  ['Glacian Drive', 'lead', 'Bogner Shiva', 'bogner', 'Bogner Shiva (drive channel)', 'Smooth, harmonically rich drive from a boutique head.'],
  ['Messe IIC+ 1', 'lead', 'Mesa/Boogie Mark IIC+', '', 'Mesa/Boogie Mark IIC+ (lead, first setting)', 'The legendary lead channel of the early 1980s: violin-like sustain.'],
  ['Messe IIC+ 2', 'lead', 'Mesa/Boogie Mark IIC+', '', 'Mesa/Boogie Mark IIC+ (lead, second setting)', 'The same lead channel set tighter for heavy rhythm.'],
  ['Messe IIC+ 3', 'lead', 'Mesa/Boogie Mark IIC+', '', 'Mesa/Boogie Mark IIC+ (lead, third setting)', 'The lead channel with its graphic EQ in the famous V shape.'],
  ['Soloist 100 Lead', 'lead', 'Soldano SLO-100', 'soldano', 'Soldano SLO-100 (overdrive channel)', 'The overdrive channel: creamy, singing high gain.'],
  ['Marshell 900', 'lead', 'Marshall JCM900', 'jcm900', null, 'The high-gain British head of the 1990s: more gain than the 800, and brighter.'],
  ['Fryman HB', 'lead', 'Friedman HBE', '', 'Friedman HBE (hairy brown eye)', 'A hotter version of the same head, with more gain and a looser low end.'],
  ['Fryman HB+', 'lead', 'Friedman HBE (boosted)', '', 'Friedman HBE with its saturation switch on', 'The hottest setting: thick, saturated lead.'],
  ['Dizzle VH B', 'lead', 'Diezel VH4 (channel 3)', '', 'Diezel VH4 (channel 3, bass side)', 'A German four-channel head: a heavy channel with a big low end.'],
  ['Dizzle VH S', 'lead', 'Diezel VH4 (channel 3, solo)', '', 'Diezel VH4 (channel 3, solo voice)', 'The same heavy channel, voiced to cut through for solos.'],
  ['Dizzle VH+ B', 'lead', 'Diezel VH4 (channel 4)', '', 'Diezel VH4 (channel 4, bass side)', 'The lead channel: more gain and a modern, tight bottom.'],
  ['Dizzle VH+ S', 'lead', 'Diezel VH4 (channel 4, solo)', '', 'Diezel VH4 (channel 4, solo voice)', 'The lead channel at its most saturated, for soaring solos.'],
  ['Engle Saga 1', 'lead', 'ENGL Savage 120', 'engl', 'ENGL Savage 120 (first setting)', 'A German high-gain head: aggressive, precise and tight.'],
  ['Engle Saga 2', 'lead', 'ENGL Savage 120', 'engl', 'ENGL Savage 120 (second setting)', 'The same head with more gain and a deeper voice.'],
  ['Eddie 51', 'lead', 'Peavey 5150', 'peavey', null, 'The high-gain head made with a guitar hero in the early 1990s: heavy and tight.'],
  ['Messe IV Lead 1', 'lead', 'Mesa/Boogie Mark IV', '', 'Mesa/Boogie Mark IV (lead, first setting)', 'A later Mark series head with a smooth, focused lead.'],
  ['Messe IV Lead 2', 'lead', 'Mesa/Boogie Mark IV', '', 'Mesa/Boogie Mark IV (lead, second setting)', 'The same lead with a stronger middle.'],
  ['Messe IV Lead 3', 'lead', 'Mesa/Boogie Mark IV', '', 'Mesa/Boogie Mark IV (lead, third setting)', 'The same lead, scooped for modern metal rhythm.'],
  ['Tangerine R100', 'lead', 'Orange Rockerverb 100', '', null, 'A British orange head: thick, dark and chewy gain.'],
  ['Rector Dual V', 'lead', 'Mesa/Boogie Dual Rectifier (vintage)', 'rectifier', 'Mesa/Boogie Dual Rectifier (vintage mode)', 'The nu-metal stack of the 1990s in its looser vintage mode.'],
  ['Rector Dual M', 'lead', 'Mesa/Boogie Dual Rectifier (modern)', 'rectifier', 'Mesa/Boogie Dual Rectifier (modern mode)', 'The modern mode: more gain, more scoop, more low end.'],
  ['Boger XT Red M', 'lead', 'Bogner Ecstasy (red channel)', 'bogner', 'Bogner Ecstasy XTC (red channel)', 'The high-gain channel of the same boutique head: saturated and singing.'],
  ['Boger XT Blue M', 'lead', 'Bogner Ecstasy (blue channel)', 'bogner', 'Bogner Ecstasy XTC (blue channel)', 'The crunch channel: a plexi-like roar with more body.'],
  // Bass amps and preamps
  ['Alchemy Pre', 'bassamp', 'Alembic F-2B', '', 'Alembic F-2B tube preamp', 'A two-channel tube preamp from a rack of the 1970s: warm, deep and hi-fi.'],
  ['Ampage Classic', 'bassamp', 'Ampeg SVT Classic', 'svt', null, 'The all-tube bass head of rock stages: huge, warm and loud.'],
  ['Ampage Flip', 'bassamp', 'Ampeg B-15 Portaflex', 'b15', null, 'The flip-top studio bass amp of the 1960s: round, woody and soulful.'],
  ['Voxy Bass', 'bassamp', 'Vox AC100 bass', '', 'A Vox bass amplifier of the 1960s', 'A British bass tone with a growling, mid-forward voice.'],
  ['Messe Bass 400', 'bassamp', 'Mesa/Boogie Bass 400+', '', null, 'A big tube bass head: powerful, with a fat midrange.'],
  // Acoustic preamps
  ['Acoustic Preamp 1', 'preamp', 'L.R. Baggs Para DI', '', null, 'A warm acoustic preamp and DI with a parametric middle.'],
  ['Acoustic Preamp 2', 'preamp', 'Fishman Aura', '', 'An imaging acoustic preamp', 'A preamp that brings back the air and body of a microphone on the guitar.'],
  // Cabinets
  ['Super Zep 1x6', 'cab', 'Supro Zephyr 1x6', '', null, 'A tiny 1950s combo speaker: boxy, lo-fi and full of character.'],
  ['Tweed Chap 1x8', 'cab', 'Fender Tweed Champ 1x8', '', null, 'The small speaker of the little tweed student amp.'],
  ['Black Lux 1x12', 'cab', 'Fender Deluxe Reverb 1x12', '', null, 'The open-back blackface 1x12: bright and airy.'],
  ['Black Vint 1x12', 'cab', 'Fender Vibrolux 1x12', '', 'A vintage blackface 1x12', 'A vintage blackface speaker, a little darker and looser.'],
  ['Glacian 1x12', 'cab', 'Bogner 1x12', '', null, 'A closed-back boutique 1x12 with a tight low end.'],
  ['Bad Kitty 1x12', 'cab', 'Bad Cat 1x12', '', null, 'A boutique 1x12 with a rich, chimey middle.'],
  ['Voxy 1x12', 'cab', 'Vox AC15 1x12', '', null, 'The British blue-speaker 1x12: sparkling and open.'],
  ['Tweed Lux 1x12', 'cab', 'Fender Tweed Deluxe 1x12', '', null, 'The open-back tweed speaker: warm and loose.'],
  ['Ace 20 1x12', 'cab', 'Class A 20 W 1x12', '', 'A class A 20-watt 1x12 combo', 'A small open-back cabinet with a warm, clear voice.'],
  ['UK G12M 1x12', 'cab', 'Marshall 1x12 with Celestion G12M', '', null, 'A British 1x12 with the classic greenback speaker.'],
  ['Voxy 2x12', 'cab', 'Vox AC30 2x12', '', null, 'The pair of blue-label speakers of the British chime combo.'],
  ['Emperor 2x12', 'cab', 'British boutique 2x12', '', null, 'A closed 2x12 with a smooth, full voice.'],
  ['Jazz Twin 2x12', 'cab', 'Roland JC-120 2x12', '', null, 'The wide, clear 2x12 of the solid-state chorus combo.'],
  ['Black Twin 2x12', 'cab', 'Fender Twin Reverb 2x12', '', null, 'The open-back 2x12 of the loud blackface combo.'],
  ['Tweed Super 2x10', 'cab', 'Fender Tweed Super 2x10', '', null, 'Two small tweed speakers: punchy and warm.'],
  ['Boutique 2x12', 'cab', 'Boutique open-back 2x12', '', null, 'An open-back 2x12 made for touch-sensitive clean and crunch.'],
  ['Baseman 2x12', 'cab', 'Fender Bassman 2x12', '', 'Fender Bassman (blackface) 2x12', 'The blackface piggyback 2x12: firm and round.'],
  ['Superb 2x12', 'cab', 'Two-Rock 2x12', '', 'A Californian boutique 2x12', 'A big, clear 2x12 with a deep low end.'],
  ['Superstar 2x12', 'cab', 'Fender Super-Sonic 2x12', '', null, 'A modern 2x12 with a balanced, full response.'],
  ['Twin Rock 2x12', 'cab', 'Two-Rock 2x12', '', null, 'A boutique 2x12 voiced for lush cleans.'],
  ['Bluesky 2x12', 'cab', 'Open-back 2x12 with blue speakers', '', null, 'A bright open-back 2x12 with a sparkling top.'],
  ['Baseman 4x10', 'cab', 'Fender Bassman 4x10', 'bassman', null, 'The four ten-inch speakers of the tweed Bassman.'],
  ['UK Lead 4x12', 'cab', 'Marshall 1960AV', 'jcm900', 'Marshall 1960AV 4x12 (slanted)', 'The slanted British 4x12 with vintage speakers: the rock standard.'],
  ['UK Trad 4x12', 'cab', 'Marshall 1960B', '', 'Marshall 1960B 4x12 (straight)', 'The straight British 4x12: a little more bottom.'],
  ['UK Modern 4x12', 'cab', 'Marshall 1960A with modern speakers', '', null, 'A slanted British 4x12 with tighter modern speakers.'],
  ['UK Green 4x12', 'cab', 'Marshall 4x12 with Celestion Greenbacks', '', null, 'A 4x12 with the warm, woody speakers of the 1960s.'],
  ['Eddie 4x12', 'cab', 'Peavey 5150 4x12', 'peavey', null, 'The matching 4x12 of the heavy American head.'],
  ['Rector 4x12', 'cab', 'Mesa/Boogie Rectifier 4x12', 'rectifier', null, 'A huge, tight 4x12 for modern high gain.'],
  ['Boger 4x12', 'cab', 'Bogner 4x12', 'bogner', null, 'A boutique 4x12 with a deep, articulate sound.'],
  ['Engle 4x12', 'cab', 'ENGL Pro 4x12', 'engl', null, 'A German 4x12: tight, punchy and aggressive.'],
  ['Urban 4x12', 'cab', 'Modern closed 4x12', '', null, 'A modern 4x12 with a tight, scooped voice.'],
  ['Soloist 4x12', 'cab', 'Soldano 4x12', 'soldano', null, 'The 4x12 that goes with the hot-rodded head.'],
  ['Tang 4x12', 'cab', 'Orange PPC412', '', null, 'The orange 4x12: thick, dark and woody.'],
  ['Hiway 4x12', 'cab', 'Hiwatt SE4123', '', null, 'A big, clean British 4x12 with a hi-fi punch.'],
  ['UK Black 4x12', 'cab', 'Marshall JCM 4x12', 'jcm800', null, 'A black British 4x12 of the 1980s.'],
  ['The Way 4x12', 'cab', 'THD 4x12', '', 'A boutique American 4x12', 'A smooth, full 4x12 with a soft top end.'],
  ['Dizzle 4x12', 'cab', 'Diezel 4x12', '', null, 'A German 4x12 with a huge, tight low end.'],
  ['Triple 4x12', 'cab', 'Mesa/Boogie Triple Rectifier 4x12', 'rectifier', null, 'The biggest of the American high-gain 4x12s.'],
  ['UK T75 4x12', 'cab', 'Marshall 1960A with Celestion G12T-75', '', null, 'The 1980s British 4x12 with bright, tight speakers.'],
  ['US King 4x12', 'cab', 'Randall 4x12', '', 'An American metal 4x12', 'An American 4x12 with a scooped, heavy voice.'],
  ['Adam 1x15', 'cab', 'Acoustic 1x15 bass cabinet', '', null, 'A deep single-fifteen bass cabinet.'],
  ['Worker 1x15', 'cab', 'Trace Elliot 1x15', '', null, 'A punchy 1x15 bass cabinet with a clear middle.'],
  ['Flip Top 1x15', 'cab', 'Ampeg B-15 1x15', 'b15', null, 'The round, soulful speaker of the flip-top bass amp.'],
  ['US Bass 2x10', 'cab', 'American bass 2x10', '', null, 'A compact 2x10 bass cabinet with a focused sound.'],
  ['Mark 2x10', 'cab', 'Markbass 2x10', '', null, 'A light, modern 2x10 bass cabinet: clear and hi-fi.'],
  ['Adam 4x10', 'cab', 'Acoustic 4x10 bass cabinet', '', null, 'A 4x10 bass cabinet with a tight, punchy low end.'],
  ['Ampage 4x10', 'cab', 'Ampeg SVT-410HE', 'svt', null, 'The 4x10 of the tube bass head: punchy and growly.'],
  ['Worker 4x10', 'cab', 'Trace Elliot 4x10', '', null, 'A hi-fi 4x10 bass cabinet for slap and fingers.'],
  ['Hacker 4x12', 'cab', 'Hartke 4x12', '', null, 'A 4x12 with bright aluminium-cone speakers.'],
  ['Ampage 8x10', 'cab', 'Ampeg SVT-810E', 'svt', null, 'The fridge: eight ten-inch speakers behind the tube bass head.'],
  // Instrument bodies
  ['Dreadnought 1', 'body', 'Dreadnought guitar', 'dreadnought', 'A rosewood dreadnought acoustic guitar', 'The big-bodied steel-string guitar: booming bass and strong projection.'],
  ['Dreadnought 2', 'body', 'Dreadnought guitar (mahogany)', 'dreadnought', 'A mahogany dreadnought acoustic guitar', 'A drier, woodier dreadnought with a strong middle.'],
  ['Orchestal', 'body', 'Orchestra model guitar', '', 'An orchestra model (OM) acoustic guitar', 'A smaller, balanced body, good for fingerstyle.'],
  ['Jumbo', 'body', 'Jumbo acoustic guitar', 'jumbo', null, 'The widest acoustic body: big, round and shimmering.'],
  ['Hum Bird', 'body', 'Gibson Hummingbird', '', 'Gibson Hummingbird square-shoulder dreadnought', 'The square-shouldered guitar with the painted bird: warm and sweet.'],
  ['Auditorium', 'body', 'Grand auditorium guitar', '', 'A grand auditorium cutaway acoustic guitar', 'A modern cutaway body with a clear, even voice.'],
  ['Classical', 'body', 'Classical guitar', 'classical', 'A nylon-string classical guitar', 'Nylon strings on a light body: soft and round.'],
  ['Mandolin', 'body', 'Mandolin', 'mandolin', 'An A-style mandolin', 'Eight strings in pairs on a small body: bright and ringing.'],
  ['Fretless Bass', 'body', 'Acoustic fretless bass', '', 'An acoustic fretless bass guitar', 'A hollow bass without frets: a singing, woody growl.'],
  ['Double Bass', 'body', 'Double bass', 'doublebass', null, 'The upright bass: big, woody and short.'],
  // Delays
  ['Sweetie', 'delay', '', '', '', 'A soft, warm delay whose repeats sit behind what you play.'],
  ['Recaller', 'delay', 'Electro-Harmonix Deluxe Memory Man', '', null, 'An analogue delay with chorus on its repeats: lush and dark.'],
  ['Pure Eko', 'delay', 'Boss DD-3 Digital Delay', '', null, 'A clean digital delay: every repeat as clear as the first.'],
  ['Analog Eko', 'delay', 'Boss DM-2 Delay', '', null, 'A bucket-brigade delay: each repeat darker and grittier.'],
  ['Mag Eko', 'delay', 'Solid state tape echo', 're201', 'Roland RE-201 Space Echo', 'A tape echo with three playback heads and a spring reverb: warm, wobbly repeats.'],
  ['Tube Eko', 'delay', 'Maestro Echoplex EP-3', 'echoplex', null, 'A tape loop echo with a tube preamp: repeats that smear and warble.'],
  ['2290 Mod', 'delay', 'TC Electronic 2290', '', 'TC Electronic 2290 (with modulation)', 'The studio rack delay of the 1980s, with modulated repeats.'],
  ['Backmask', '', '', '', '', 'Plays your notes backwards, swelling into each one.'],
  ['Ping Pong', '', '', '', '', 'Repeats that bounce from one side to the other.'],
  ['Multi Head', '', '', '', 'A multi-head drum echo', 'Echoes from several playback heads at once, in rhythmic patterns.'],
  ['Slapback', '', '', '', 'The short single echo of 1950s records', 'One short echo, for rockabilly and country.'],
  ['Vintage Rack', '', '', '', 'A studio rack delay of the 1980s', 'A crisp, slightly grainy digital delay from an old rack.'],
  ['Sweep Eko', '', '', '', '', 'A delay whose repeats pass through a sweeping filter.'],
  ['Trem Eko', '', '', '', '', 'A delay with a tremolo on its repeats.'],
  ['Lofi Eko', '', '', '', '', 'Repeats worn like an old cassette: dark, noisy and wobbling.'],
  ['Ring Eko', '', '', '', '', 'A delay whose repeats are ring modulated into bells.'],
  ['Ekoverb', '', '', '', '', 'A delay and a reverb together, for big ambient leads.'],
  // Equalisers
  ['Guitar EQ 1', '', '', '', 'A seven-band graphic equaliser pedal', 'A compact graphic equaliser with its bands set for guitar.'],
  ['Guitar EQ 2', '', '', '', 'A ten-band graphic equaliser', 'A finer graphic equaliser for shaping the guitar in detail.'],
  ['Bass EQ 1', '', '', '', 'A seven-band bass equaliser pedal', 'A compact graphic equaliser with its bands set for bass.'],
  ['Bass EQ 2', '', '', '', 'A bass equaliser with a wider range', 'A bass equaliser reaching deeper lows and higher highs.'],
  ['Para EQ', '', '', '', 'A parametric equaliser', 'Bands whose frequency and width you choose: precise cuts and boosts.'],
  ['Graphic EQ', '', '', '', 'A studio graphic equaliser', 'A row of sliders, one for each part of the tone.'],
  ['V-EQ', '', '', '', '', 'One knob that scoops the middle and lifts the lows and highs.'],
  // Reverbs
  ['Room', '', '', '', 'A small room', 'Short, natural reflections.'],
  ['Hall', '', '', '', 'A concert hall', 'A large, smooth space with a long tail.'],
  ['Church', '', '', '', 'A stone church', 'A huge, dark space with slow, echoing reflections.'],
  ['Plate', '', '', '', 'A studio plate reverb', 'A steel plate made to ring: bright and dense.'],
  ['Spring', '', '', '', 'The spring tank of a guitar amplifier', 'The splashy, dripping reverb of surf guitar.'],
  ['Izumi', '', '', '', '', 'A clear, soft reverb like water in a quiet garden.'],
  ['Northstar', '', '', '', '', 'A bright, glittering reverb with a long tail.'],
  ['Oceandeep', '', '', '', '', 'A deep, dark reverb that rolls in like waves.'],
  ['Sweet Space', '', '', '', '', 'A wide, gentle modulated reverb.'],
  ['Shimmer', '', '', '', '', 'A reverb with octaves above, like an organ in the sky.'],
  ['Cloud', '', '', '', '', 'A soft, endless ambient wash.'],
];

// Model -> [family, short name of the real gear it is based on, photo key].
// The equalisers, most delays and the reverbs have no row: their family is
// their block's.
export const GEAR = {};
// Model -> [what it follows (empty: the maker's own design), a few words].
export const ABOUT = {};
for (const [name, kind, based, photo, follows, words] of ROWS) {
  if (kind) GEAR[name] = [kind, ...(based || photo ? [based || undefined] : []), ...(photo ? [photo] : [])];
  ABOUT[name] = [follows ?? based, words];
}
