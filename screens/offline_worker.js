// The service worker of the published site: every file of the site kept for
// use without internet, in one cache per build. The publishing step writes
// the build's version and its list of files into BUILD below; a site that was
// not published keeps nothing.
//
// A new build's files are all fetched into its own cache before it takes
// over, and it takes over only once no page of the old build is open, or
// when the one page open asks it to and then loads itself again (a landing
// page with no pedal linked, which loses nothing), so a page is always served
// by one build's files, never a mix of two.
const BUILD = { version: '', files: [] };

const CACHE = `toneloom-${BUILD.version}`;
const PAGE = 'index.html';

if (BUILD.version !== '') {
  self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
      const cache = await caches.open(CACHE);
      // Past any HTTP cache: the files must be this build's.
      await cache.addAll(BUILD.files.map((file) => new Request(file, { cache: 'reload' })));
    })());
  });

  self.addEventListener('message', (event) => {
    if (event.data?.type === 'take-over') self.skipWaiting();
  });

  self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith('toneloom-') && name !== CACHE) await caches.delete(name);
      }
      await self.clients.claim();
    })());
  });

  self.addEventListener('fetch', (event) => {
    const { request } = event;
    if (request.method !== 'GET') return;
    const url = new URL(request.url);
    if (url.origin !== self.location.origin) return;
    const scope = new URL(self.registration.scope);
    if (!url.pathname.startsWith(scope.pathname)) return;
    const path = url.pathname.slice(scope.pathname.length);
    // Any address of the page (with its query: ?virtual, ?view=...) is the page.
    const file = request.mode === 'navigate' && (path === '' || path === PAGE) ? PAGE : path;
    if (!BUILD.files.includes(file)) return;
    event.respondWith((async () => {
      const cache = await caches.open(CACHE);
      return (await cache.match(file)) ?? fetch(request);
    })());
  });
}
