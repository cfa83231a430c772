// The requests the page sends its workers, defined once: the page's
// WorkerLink refuses a type not listed for its worker, and a worker's switch
// must handle every type listed for it (serveRequests checks, at start).
// Every failure comes back as {reason}: a worker's answer {reason} when it
// could not do the job, and a message {id, reason} when the job threw.
'use strict';
var ZorelRequests = Object.freeze({
  converter: Object.freeze({
    hello: 'the version, the options and their range, the extensions pictures and stamps are picked by; loads the engine',
    stamp: '{stampId, name, bytes}: a stamp picture, named by its id afterwards',
    convert: '{name, input, choices, date?, lodCheck?, pictures?}: the product, unnumbered, with names: the first names the engine numbers it by; dateError for a date it refuses; with pictures, kept: what the preview asks surfaces of',
    names: '{name, from, count}: the names the engine tries in turn for a product of that name, from the from-th (0: the name itself)',
    preview: '{choices}: the setup dialog\'s preview',
    surfaces: '{name, input, product, kept?}: the surfaces each reader builds',
  }),
  zip: Object.freeze({
    zip: '{files: [{name, bytes}]}: one .zip of them; bytes a Blob or a Uint8Array',
    unzip: '{bytes}: the files inside, [{path, bytes}] in the zip\'s order; bytes moved both ways',
  }),
});
