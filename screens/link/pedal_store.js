// Where the virtual pedal keeps its memory between visits: one record in
// the browser's IndexedDB.
const DATABASE = 'toneloom-virtual-pedal';
const STORE = 'memory';
const KEY = 'pedal';

let database = null;

function opened() {
  database ??= new Promise((done, fail) => {
    const request = indexedDB.open(DATABASE, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE);
    request.onsuccess = () => done(request.result);
    request.onerror = () => fail(request.error);
  });
  database.catch(() => {
    database = null;
  });
  return database;
}

async function within(mode, act) {
  const db = await opened();
  return new Promise((done, fail) => {
    const transaction = db.transaction(STORE, mode);
    const request = act(transaction.objectStore(STORE));
    transaction.oncomplete = () => done(request.result);
    transaction.onerror = () => fail(transaction.error);
    transaction.onabort = () => fail(transaction.error);
  });
}

// The bytes kept, or null.
export async function keptMemory() {
  const found = await within('readonly', (store) => store.get(KEY));
  return found instanceof Uint8Array ? found : null;
}

export const keepMemory = (memory) => within('readwrite', (store) => store.put(memory, KEY));

export const forgetMemory = () => within('readwrite', (store) => store.delete(KEY));
