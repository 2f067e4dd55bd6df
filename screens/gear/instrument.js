// Acoustic instruments, lying turned across the picture: the body outline,
// its wood and binding, the sound hole or f-holes, neck, head and strings.
// Only the name label stays level.
import { register, lit, dim } from './art.js';
import { paint } from './amp.js';

const r1 = (v) => Math.round(v * 10) / 10;
const pt = (x, y) => `${r1(x)} ${r1(y)}`;

// Outlines in the instrument's own frame; the centre line is x 62.
export const BODIES = {
  dreadnought: 'M62 92C86 90 94 106 91 124C89 134 86 138 90 148C102 170 100 210 62 212C24 210 22 170 34 148C38 138 35 134 33 124C30 106 38 90 62 92Z',
  om: 'M62 94C82 92 89 108 85 122C81 134 78 138 84 148C101 168 98 210 62 210C26 210 23 168 40 148C46 138 43 134 39 122C35 108 42 92 62 94Z',
  jumbo: 'M62 90C88 88 98 108 90 126C83 140 82 138 92 150C114 176 104 214 62 214C20 214 10 176 32 150C42 138 41 140 34 126C26 108 36 88 62 90Z',
  cutaway: 'M62 94C72 94 72 98 70 106C68 116 78 120 90 116C90 132 80 136 84 148C102 170 98 210 62 210C26 210 22 170 40 148C46 138 43 134 39 122C35 108 42 92 62 94Z',
  classical: 'M62 98C82 96 90 110 86 124C83 134 82 138 87 148C100 168 96 208 62 208C28 208 24 168 37 148C42 138 41 134 38 124C34 110 42 96 62 98Z',
  mandolin: 'M62 104C74 116 100 140 96 172C92 204 72 212 62 212C52 212 32 204 28 172C24 140 50 116 62 104Z',
  upright: 'M62 78C80 78 86 90 85 102C84 112 74 112 74 122C74 132 90 130 92 142C102 158 100 200 62 206C24 200 22 158 32 142C34 130 50 132 50 122C50 112 40 112 39 102C38 90 44 78 62 78Z',
};

const REACH = {
  upright: [[62, 2], [20, 176], [104, 176], [62, 230], [34, 96], [90, 96]],
  other: [[62, 2], [16, 172], [110, 172], [62, 218], [30, 104], [96, 104]],
};

const NECK_WOOD = '#3a2414';

function headstock(s, shape, nutY) {
  const wood = NECK_WOOD;
  const tuner = (x, y, side) => {
    s.rect(side < 0 ? x - 6 : x, y - 1.2, 6, 2.4, 1, '#c9ced6');
    s.oval(x + side * 7.5, y, 2.6, 1.9, '#e9ecef', { stroke: '#5b626c', 'stroke-width': 0.4 });
  };
  if (shape === 'mandolin') {
    s.path(`M56 ${nutY}C52 ${nutY - 10} 50 ${nutY - 22} 54 ${nutY - 28}C58 ${nutY - 32} 66 ${nutY - 32} 70 ${nutY - 28}C74 ${nutY - 22} 72 ${nutY - 10} 68 ${nutY}Z`, wood, { stroke: '#000000', 'stroke-opacity': 0.5, 'stroke-width': 0.6 });
    for (let i = 0; i < 3; i++) { tuner(53, nutY - 7 - 7 * i, -1); tuner(71, nutY - 7 - 7 * i, 1); }
    return;
  }
  s.path(`M56 ${nutY}L54 ${nutY - 27}Q62 ${nutY - 31} 70 ${nutY - 27}L68 ${nutY}Z`, wood, { stroke: '#000000', 'stroke-opacity': 0.5, 'stroke-width': 0.6 });
  if (shape === 'classical') {
    for (const x of [58.2, 65.8]) s.rect(x - 1.3, nutY - 24, 2.6, 20, 1.3, '#0c0806');
  }
  for (let i = 0; i < 3; i++) { tuner(55, nutY - 6 - 7.5 * i, -1); tuner(69, nutY - 6 - 7.5 * i, 1); }
}

function scroll(s, nutY) {
  s.rect(58, nutY - 22, 8, 22, 2, NECK_WOOD);
  s.circle(62, nutY - 26, 6, NECK_WOOD, { stroke: '#000000', 'stroke-opacity': 0.5, 'stroke-width': 0.6 });
  s.path(`M62 ${nutY - 26}m-3.5 0a3.5 3.5 0 1 0 3.5 -3.5`, 'none', { stroke: '#1c1008', 'stroke-width': 1 });
  for (const y of [nutY - 18, nutY - 10]) {
    for (const side of [-1, 1]) s.rect(side < 0 ? 51 : 66, y - 1, 7, 2, 1, '#d8c59a');
  }
}

export function drawBody(s, name, d) {
  const shape = BODIES[d.shape] ? d.shape : 'dreadnought';
  const outline = BODIES[shape];
  const bass = shape === 'upright';
  const wood = paint(d.wood, '#d9a55b');
  const edge = paint(d.edge, wood);
  s.turn(38, 62, 116, () => {
    for (const [x, y] of REACH[bass ? 'upright' : 'other']) s.see(x, y);
    s.path(outline, dim(wood, 0.55), { transform: 'translate(8 5)', opacity: 0.8 });
    s.path(outline, s.rad([[0, lit(wood, 0.25)], [0.55, wood], [1, dim(edge, 0.45)]], 0.45, 0.55, 0.62),
      { stroke: d.bind ?? '#efe3c6', 'stroke-width': 2.4 });
    // The grain runs the body's length and is cut off at its edge.
    let grain = '';
    for (let x = 38; x <= 88; x += 5) grain += `M${pt(x, 112)}L${pt(x + (3 * s.rnd() - 1.5), 196)}`;
    const clip = s.define(`<clipPath id="\u0000"><path d="${outline}"/></clipPath>`);
    s.path(grain, 'none', { stroke: dim(wood, 0.3), 'stroke-width': 0.5, opacity: 0.35, 'clip-path': clip });

    if (bass || shape === 'mandolin') {
      const y0 = bass ? 148 : 150;
      for (const side of [-1, 1]) {
        const x = 62 + 17 * side;
        s.path(`M${pt(x - 2 * side, y0)}C${pt(x + 3 * side, y0 + 8)} ${pt(x - 3 * side, y0 + 16)} ${pt(x + 2 * side, y0 + 26)}`, 'none',
          { stroke: '#120a05', 'stroke-width': 3.4, 'stroke-linecap': 'round' });
      }
    } else {
      if (d.guard && d.guard !== 'none') {
        s.path('M74 138C88 140 92 156 86 168C80 176 70 172 69 160C72 154 76 148 74 138Z', d.guard, { stroke: '#000000', 'stroke-opacity': 0.3, 'stroke-width': 0.5 });
        if (d.art === 'bird') {
          s.path('M72 158C75 152 80 150 84 152C81 154 80 157 82 160C78 158 75 160 72 158Z', '#f2c94c');
          s.path('M78 153L84 147L83 152Z', '#d94c2c');
          s.circle(74, 156.5, 0.8, '#111111');
        }
      }
      const hole = shape === 'classical' ? 14 : 13;
      s.circle(62, 130, 19, 'none', { stroke: '#efe3c6', 'stroke-width': 1.2 });
      s.circle(62, 130, 16.5, 'none', { stroke: d.rosette ?? '#3b2412', 'stroke-width': 2.2 });
      s.circle(62, 130, hole, '#0c0806');
    }
    const bridgeY = bass ? 188 : 174;
    const bridgeW = bass ? 24 : 34;
    s.rect(62 - bridgeW / 2, bridgeY, bridgeW, 6, 2, '#2a1a0e');
    const nut = bass ? 26 : 30;
    const neckEnd = bass ? 132 : 112;
    s.path(`M57 ${nut}L56 ${neckEnd}L68 ${neckEnd}L67 ${nut}Z`, NECK_WOOD, { stroke: '#000000', 'stroke-opacity': 0.5, 'stroke-width': 0.5 });
    if (!d.fretless) {
      let frets = '';
      for (let i = 1; i <= 9; i++) {
        const y = nut + (neckEnd - nut) * (1 - Math.pow(0.87, i)) / (1 - Math.pow(0.87, 10));
        frets += `M${pt(56.5, y)}L${pt(67.5, y)}`;
      }
      s.path(frets, 'none', { stroke: '#c9ced6', 'stroke-width': 0.7 });
    }
    s.rect(56, nut - 1.5, 12, 2, 0.5, '#efe3c6');
    if (bass) {
      scroll(s, nut);
      s.rect(60, 205, 4, 10, 1, '#8c939c');
    } else {
      headstock(s, shape, nut);
    }
    const count = Math.max(1, Math.min(12, d.strings ?? 6));
    let strings = '';
    for (let i = 0; i < count; i++) {
      const t = count > 1 ? i / (count - 1) - 0.5 : 0;
      strings += `M${pt(62 + t * 9, nut)}L${pt(62 + t * (bridgeW - 8), bridgeY + 3)}`;
    }
    s.path(strings, 'none', { stroke: '#e8e2d2', 'stroke-width': count > 6 ? 0.5 : 0.7 });
  });
  const labelY = bass ? 200 : 188;
  s.rect(100, labelY, 84, 14, 2, '#16171a', { stroke: '#3a3d43', 'stroke-width': 0.5 });
  s.text(name, 142, labelY + 10.2, 9.5, '#f4f1e8', { face: 'edo', max: 78 });
}

register('body', drawBody);
