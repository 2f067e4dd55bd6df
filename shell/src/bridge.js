// The shell's bridge, put into the page before any of the page's own
// scripts run. Its presence tells the screens that they run in the desktop
// program. Calls go to the shell as {id, kind, name, args} messages; the
// shell answers each id once, and sends events, through __toneloomNative.
(() => {
  'use strict';
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.toneloom;
  if (!channel) return;
  // Ids start at a random place, so that a late answer meant for the page
  // before a reload cannot settle a call of this one.
  let nextId = 1 + Math.floor(Math.random() * 2 ** 40);
  const waiting = new Map();
  const listeners = new Map();

  const call = (kind, name, args) => new Promise((resolve, reject) => {
    const id = nextId++;
    waiting.set(id, { resolve, reject });
    try {
      channel.postMessage(JSON.stringify({ id, kind, name, args }));
    } catch (e) {
      waiting.delete(id);
      reject(failure(String(e && e.message || e)));
    }
  });

  // A failure carries the command's text as its message, and reads as that
  // text when turned into a string.
  const failure = (text) => {
    const error = new Error(text);
    error.toString = () => text;
    return error;
  };

  const shell = Object.freeze({
    invoke(name, args = {}) {
      return call('invoke', String(name), args);
    },
    listen(event, handler) {
      const name = String(event);
      if (!listeners.has(name)) listeners.set(name, new Set());
      const entry = (payload) => handler({ event: name, payload });
      listeners.get(name).add(entry);
      return () => { const set = listeners.get(name); if (set) set.delete(entry); };
    },
    // options: {title, defaultPath, filters: [{name, extensions: [...]}]};
    // gives the chosen path, or null when the user backed out.
    saveDialog(options = {}) {
      return call('save', '', options);
    },
  });

  const native = Object.freeze({
    answer(id, ok, value) {
      const entry = waiting.get(id);
      if (!entry) return;
      waiting.delete(id);
      if (ok) entry.resolve(value); else entry.reject(failure(String(value)));
    },
    emit(event, payload) {
      const set = listeners.get(event);
      if (!set) return;
      for (const entry of [...set]) {
        try { entry(payload); } catch (e) { setTimeout(() => { throw e; }); }
      }
    },
  });

  Object.defineProperty(window, 'toneloomShell', { value: shell, enumerable: false, configurable: false, writable: false });
  Object.defineProperty(window, '__toneloomNative', { value: native, enumerable: false, configurable: false, writable: false });
})();
