// The site's own part of its page (make_site): the service worker that keeps the page
// for visits with no network. A browser that refuses it (a private window, workers
// turned off) plays the page as ever, from the network.
'use strict';

if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
  });
}
