// Building page elements. Every string becomes text, never markup, so a
// preset named "<img onerror=…>" stays a name.

// h('p', { class: 'small', onclick: fn, title: 'x' }, 'text', child, ...)
export function h(tag, props = {}, ...children) {
  const element = document.createElement(tag);
  for (const [key, value] of Object.entries(props ?? {})) {
    if (value === undefined || value === null || value === false) continue;
    if (key.startsWith('on')) element.addEventListener(key.slice(2), value);
    else if (key === 'class') element.className = value;
    else if (key === 'text') element.textContent = value;
    else if (key in element && typeof value !== 'string') element[key] = value;
    else element.setAttribute(key, value === true ? '' : value);
  }
  append(element, children);
  return element;
}

function append(element, children) {
  for (const child of children.flat()) {
    if (child === undefined || child === null || child === false) continue;
    element.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
}

// Replaces an element's content.
export function fill(element, ...children) {
  element.replaceChildren();
  append(element, children);
  return element;
}

// Fills `element` afresh, then puts the focus back on the control of the
// same name if one inside it had it: a player working by keys keeps their
// place while the pedal's answers redraw the view.
export function refill(element, ...children) {
  const active = document.activeElement;
  const name = element.contains(active) ? active.getAttribute('aria-label') : null;
  fill(element, ...children);
  if (!name) return element;
  const again = [...element.querySelectorAll('[aria-label]')].find((control) => control.getAttribute('aria-label') === name);
  again?.focus({ preventScroll: true });
  return element;
}

export const $ = (selector) => document.querySelector(selector);
