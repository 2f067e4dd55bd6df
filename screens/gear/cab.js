// Speaker cabinets: the size of the box and the speakers behind the cloth
// come from the model's name ("4x12", "1x15" ...); the record gives the
// covering, cloth, brow, slant, stripes and lettering.
import { register, lit } from './art.js';
import { box, grille, coveredArea, speaker, piping, corners, lettering, badge, tags, words, paint, METAL } from './amp.js';

// Speakers by size: front width, height, columns, rows.
export const CAB_SIZES = {
  '1x6': [106, 112, 1, 1], '1x8': [118, 118, 1, 1], '1x12': [138, 126, 1, 1], '1x15': [148, 146, 1, 1],
  '2x10': [172, 112, 2, 1], '2x12': [204, 126, 2, 1], '4x10': [160, 162, 2, 2], '4x12': [176, 178, 2, 2],
  '8x10': [138, 236, 2, 4],
};

const SIZE = /(?<![0-9])([1248])\s*x\s*(6|8|10|12|15)(?![0-9])/i;

// The speaker size written in the name, or 1x12 when it names none we know.
export function cabSize(name) {
  const found = SIZE.exec(String(name));
  const key = found ? `${found[1]}x${found[2]}` : '1x12';
  return CAB_SIZES[key] ? key : '1x12';
}

export const withoutSize = (name) => String(name).replace(SIZE, ' ').replace(/\s+/g, ' ').trim() || String(name);

export function drawCab(s, name, d) {
  const size = cabSize(name);
  const [w, h, cols, rows] = CAB_SIZES[size];
  const c = paint(d.c, '#141414');
  const on = box(s, { w, h, depth: 48, c, x: d.x });
  // The hand recess in the right side, a third of the way down.
  const [hx, hy] = on(w, 0.5);
  s.oval(hx, hy + h / 3, 5.5, 8, '#050506', { opacity: 0.75 });
  s.oval(hx - 0.8, hy + h / 3 - 2, 3.2, 3, lit(c, 0.1), { opacity: 0.5 });

  const brow = d.brow ? d.brow[0] : 0;
  const top = brow ? 9 + brow + 6 : 11;
  const area = [11, top, w - 22, h - 11 - top];
  if (d.cover) coveredArea(s, area, c, d.x);
  else grille(s, area, d.g);
  if (!d.hide) {
    const [ax, ay, aw, ah] = area;
    const cw = aw / cols;
    const ch = ah / rows;
    const r = 0.43 * Math.min(cw, ch);
    for (let j = 0; j < rows; j++) {
      for (let i = 0; i < cols; i++) speaker(s, ax + cw * (i + 0.5), ay + ch * (j + 0.5), r, d.cone ?? '#2a2d33', d.see ?? 0.52);
    }
  }
  if (d.brow) {
    const [bh, bc, bl = '#c9a96a'] = d.brow;
    s.rect(9, 9, w - 18, bh, 3, bc);
    s.line([[9, 9 + bh], [w - 9, 9 + bh]], bl, 1.4);
  }
  if (d.slant) {
    const fold = 0.46 * h;
    // The side shows the lean: the upper front edge runs back from the fold.
    const [bx, by] = on(w - 3, 0.3);
    s.poly([[w - 3, fold], [w - 3, 2], [bx, by - 1]], lit(c, 0.08), { stroke: '#000000', 'stroke-opacity': 0.45, 'stroke-width': 0.6 });
    s.rect(area[0], area[1], area[2], fold - area[1], 3, '#ffffff', { opacity: 0.06 });
    s.rect(6, fold - 1.5, w - 12, 3, 0, '#000000', { opacity: 0.55 });
    s.rect(6, fold + 1.5, w - 12, 1.4, 0, '#ffffff', { opacity: 0.22 });
  }
  if (d.extra === 'stripes') {
    s.rect(area[0], 0.8 * h, area[2], 2.6, 0, '#c0261f');
    s.rect(area[0], 0.8 * h + 2.6, area[2], 2.6, 0, '#f2f2f2');
  }
  if (d.pp) piping(s, w, h, 5.5, d.pp, d.ppw ?? 2.2);
  if (d.cr) corners(s, w, h, d.cr);

  const shown = withoutSize(name);
  const lg = d.lg ?? 'tag #111111 #ffffff top';
  if (d.logo) {
    const band = brow ? [9, 9, w - 18, brow] : [9, 9, w - 18, 24];
    lettering(s, { text: shown, ...d.logo }, shown, d.logo.area ?? band);
  } else {
    badge(s, lg, shown, area, area);
  }
  tags(s, d.tags, w, h);

  const corner = !d.logo && words(lg, '', '', '', 'top')[3] === 'corner';
  const lx = corner ? w - 11 - 34 - 4 : w / 2 - 17;
  s.rect(lx, h - 14, 34, 9, 1.5, '#111214', { stroke: '#3a3d43', 'stroke-width': 0.5 });
  s.text(size, lx + 17, h - 7.2, 6.5, '#e9ebee', { face: 'mono', max: 28 });

  if (d.wheels) {
    for (const x of [18, w - 18]) {
      s.rect(x - 2, h + 1, 4, 5, 0, s.lin(METAL, 0, 0, 0.7, 1));
      s.circle(x, h + 9, 5.5, '#0d0e10', { stroke: '#000000', 'stroke-width': 0.6 });
      s.circle(x, h + 9, 2, s.lin(METAL, 0, 0, 0.7, 1));
    }
  }
}

register('cab', drawCab);
