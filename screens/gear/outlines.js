// Outlines as lists of points: an ellipse, a rounded box, the convex hull of
// a set and whether two convex outlines stand apart. Nothing here draws.

export function ring(u, v, ru, rv, n = 26) {
  const pts = [];
  for (let i = 0; i < n; i++) {
    const a = (2 * Math.PI * i) / n;
    pts.push([u + ru * Math.cos(a), v + rv * Math.sin(a)]);
  }
  return pts;
}

export function roundRect(left, top, right, bottom, r, n = 5) {
  const pts = [];
  const corners = [[right - r, top + r, -90], [right - r, bottom - r, 0], [left + r, bottom - r, 90], [left + r, top + r, 180]];
  for (const [cx, cy, from] of corners) {
    for (let i = 0; i <= n; i++) {
      const a = ((from + (90 * i) / n) * Math.PI) / 180;
      pts.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
    }
  }
  return pts;
}

const cross = (o, a, b) => (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
export function hull(points) {
  const p = [...points].sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  if (p.length < 3) return p;
  const lower = [], upper = [];
  for (const q of p) {
    while (lower.length >= 2 && cross(lower[lower.length - 2], lower[lower.length - 1], q) <= 0) lower.pop();
    lower.push(q);
  }
  for (let i = p.length - 1; i >= 0; i--) {
    const q = p[i];
    while (upper.length >= 2 && cross(upper[upper.length - 2], upper[upper.length - 1], q) <= 0) upper.pop();
    upper.push(q);
  }
  return lower.slice(0, -1).concat(upper.slice(0, -1));
}

// Two convex outlines are apart when some edge normal of either separates
// them; a positive slack lets them touch a little, a negative one wants a gap.
export function apart(a, b, slack = 0.3) {
  for (const [p, q] of [[a, b], [b, a]]) {
    for (let i = 0; i < p.length; i++) {
      const [x1, y1] = p[i], [x2, y2] = p[(i + 1) % p.length];
      const nx = y2 - y1, ny = x1 - x2;
      const len = Math.hypot(nx, ny);
      if (len === 0) continue;
      // Either outline may lie on the far side, whichever way the normal points.
      let minP = Infinity, maxP = -Infinity, minQ = Infinity, maxQ = -Infinity;
      for (const [x, y] of p) {
        const t = x * nx + y * ny;
        if (t < minP) minP = t;
        if (t > maxP) maxP = t;
      }
      for (const [x, y] of q) {
        const t = x * nx + y * ny;
        if (t < minQ) minQ = t;
        if (t > maxQ) maxQ = t;
      }
      if (maxP <= minQ + slack * len || maxQ <= minP + slack * len) return true;
    }
  }
  return false;
}
