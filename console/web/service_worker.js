// The site's service worker: keeps one version of the page, its program and its
// icons, and answers from them, so that the page opens and plays with no network after
// the first visit. A new version is found when the browser looks at this file again on
// a visit (make_site writes the version into it): its worker keeps the new files beside
// the old ones and waits, and takes over only once no page of the old version is open.
// The next start opens the new page; a story under way is never changed under it.
'use strict';

const Version = '@version@';
const Files = @files@;
const Kept = 'dunmarrow-' + Version;

self.addEventListener('install', event => {
  // Asked of the server again, not taken from the browser's cache, which may hold the
  // version before; an unchanged file costs no transfer.
  event.waitUntil(caches.open(Kept).then(cache => cache.addAll(Files.map(file => new Request(file, { cache: 'no-cache' })))));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys().then(names => Promise.all(
    names.filter(name => name.startsWith('dunmarrow-') && name !== Kept).map(name => caches.delete(name)))));
});

self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET') return;
  // Every page of the site's scope is the one page, kept as its start address.
  const asked = event.request.mode === 'navigate' ? './' : event.request;
  event.respondWith(caches.open(Kept)
    .then(cache => cache.match(asked, { ignoreSearch: true }))
    .then(kept => kept || fetch(event.request)));
});
