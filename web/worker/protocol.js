// The requests the page sends its workers, defined once and imported by both
// sides: the page's WorkerLink refuses a type not listed for its worker, and
// a worker's serveRequests refuses to start unless it handles every type
// listed for it, no more. Every failure comes back as {reason}: a worker's
// answer {reason} when it could not do the job, and a message {id, reason}
// when the job threw. The types below are checked by tsc (web/jsconfig.json).

/** @typedef {Uint8Array | ArrayBuffer | ArrayBufferView | Blob} Bytes a file's bytes as given */

/**
 * A job that could not be done, and why; `cause` what it depends on, as the
 * engine says it of a conversion: "file" (the file as it is: no choice
 * converts it), "settings" (these choices: others would) or "run" (neither:
 * trying again may), left out where nothing is known.
 * @typedef {{reason: string, cause?: 'file' | 'settings' | 'run'}} Refusal
 */

/**
 * The options' words as the page keeps them, and the stamp's id (0 or left
 * out: the built-in stamp).
 * @typedef {{[option: string]: string | boolean | number | undefined, stampId?: number}} Choices
 */

/** @typedef {{word: string, caption: string}} Choice */
/**
 * An option as the setup shows it: a switch (words "0" and "1") as a check
 * box captioned by its choice "1" with `toolTip`, any other as a list after `label`.
 * @typedef {{name: string, choices: Choice[], isSwitch: boolean, label: string,
 *   toolTip: string}} OptionChoices
 */
/**
 * Each option by its word, a switch as true or false.
 * @typedef {{[option: string]: string | boolean}} OptionValues
 */
/**
 * An action a verdict's remedy names, by its words, and the options it sets.
 * @typedef {{words: string, options: OptionValues}} Remedy
 */

// ---- a product as zorel-cli --json writes it (the engine's serializer)

/**
 * @typedef {{kind: 'fine' | 'as-the-map' | 'not-sculpt-size' | 'drifts' | 'upload-moves' |
 *   'invented' | 'shape-lost' | 'not-checked', severity: 'fine' | 'warning' | 'broken',
 *   words: string, remedy: string}} VerdictDocument
 */
/**
 * What one reader makes of the product: its line of the report ('' when it has
 * nothing to say), whether it is a reason for the verdict, its figures by name.
 * @typedef {{id: string, name: string, line: string, tellsWhy: boolean,
 *   figures: {[name: string]: number}}} ReaderDocument
 */
/**
 * @typedef {{input: string, product: string, verdict: VerdictDocument,
 *   readers: ReaderDocument[], notices: string[], damage: string}} ResultDocument
 */
/** @typedef {{input: string, reason: string, cause: 'file' | 'settings' | 'run'}} NotConvertedDocument */

/**
 * RGBA, rows from the top.
 * @typedef {{width: number, height: number,
 *   rgba: Uint8ClampedArray<ArrayBuffer> | Uint8Array<ArrayBuffer>}} Picture
 */
/** @typedef {Picture & {hasAlpha: boolean}} ProductPicture */

/** @typedef {{core: number, id: number}} KeptRef pictures an instance keeps, and which instance */

// ---- the converter worker

/** @typedef {{}} HelloRequest */
/**
 * Every combination of the options' choices, what the engine brings it to,
 * whether each option has a choice to make then, and what a choice made then
 * does to some reader ('' for nothing).
 * @typedef {{given: OptionValues, options: OptionValues,
 *   choosable: {[option: string]: boolean}, caution: string}} InRangeEntry
 */
/**
 * @typedef {{version: string, choices: OptionChoices[], defaults: OptionValues,
 *   inRange: InRangeEntry[], remedies: Remedy[], losslessUploadAdvice: string, simd: boolean,
 *   pictureExtensions: string[], stampExtensions: string[], supportedSizes: string}} HelloAnswer
 */

/** @typedef {{stampId: number, name: string, bytes: Bytes}} StampRequest */
/** @typedef {{dropped: number[]}} StampAnswer stamps let go, to be sent again when used */

/**
 * The date as the page gives it, which the engine judges (dateError);
 * skipProducts: an input that is a product of ours is left alone.
 * @typedef {{name: string, input: Bytes, choices: Choices, date?: unknown,
 *   lodCheck?: boolean, pictures?: boolean, verdictsOnly?: boolean,
 *   skipProducts?: boolean}} ConvertRequest
 */
/** @typedef {{offset: number, size: number}} ByteRange a run of bytes in a file */
/**
 * The product as zorel-cli --json writes it (its name unnumbered), with its
 * bytes, where its date lies in them (set aside when two products are
 * compared) and the first names the engine numbers it by.
 * @typedef {ResultDocument & {bytes: Uint8Array<ArrayBuffer>, dateBytes: ByteRange | null,
 *   names: string[], kept?: KeptRef, width?: number, height?: number,
 *   pictures?: {map?: Picture, product?: ProductPicture}}} ConvertedAnswer
 */
/** @typedef {{dateError: string}} DateRefused a date the engine refuses, in its words */
/** @typedef {{skipped: string}} LeftAlone an input not converted, in the engine's words why */
/** @typedef {ConvertedAnswer | DateRefused | LeftAlone | Refusal} ConvertAnswer */

/** @typedef {{name: string, input: Bytes}} CheckRequest a picture to check as it is */
/**
 * What every reader makes of the picture as it is, as zorel-cli --check-only
 * --json writes it: a result with no product.
 * @typedef {Omit<ResultDocument, 'product'>} CheckedAnswer
 */
/** @typedef {CheckedAnswer | Refusal} CheckAnswer */

/** @typedef {{name: string, from: number, count: number}} NamesRequest */
/** @typedef {{names: string[]}} NamesAnswer the names the engine tries in turn, from the from-th */

/** @typedef {{choices: Choices}} PreviewRequest */
/** @typedef {Picture | Refusal} PreviewAnswer the setup dialog's preview */

/** @typedef {{name: string, input: Bytes, product: Bytes, kept?: KeptRef}} SurfacesRequest */
/**
 * The surface the viewer builds at one LOD: x, y, z per point, row by row, for
 * each stitch type in the order of `types`.
 * @typedef {{rows: number, columns: number, types: Float32Array[]}} LodSurface
 */
/** @typedef {{rows: number, columns: number, points: Float32Array}} PhysicsSurface OpenSim's mesher's */
/**
 * The surfaces each reader builds of the product and of its map: the viewer's
 * at LOD 1 to 4, and the physics mesher's.
 * @typedef {{types: string[], product: LodSurface[], source: LodSurface[],
 *   physics: {product: PhysicsSurface, source: PhysicsSurface}}} Surfaces
 */
/** @typedef {Surfaces | Refusal} SurfacesAnswer */

/** @typedef {{name: string, input: Bytes, choices: Choices}} CloseUpRequest a file converted again */
/**
 * A picture at its own size with the pixels a reader takes as vertices (x, y
 * each; none for a size no reader takes).
 * @typedef {Picture & {vertices: Int32Array<ArrayBuffer>}} WholePicture
 */
/**
 * @typedef {{map: WholePicture, product: WholePicture & {hasAlpha: boolean}} | Refusal} CloseUpAnswer
 */

/** @typedef {{paths: string[]}} SideFilesRequest paths in a folder or a zip */
/** @typedef {{side: boolean[]}} SideFilesAnswer which are files the system keeps beside the user's */

// ---- the zip worker

/** @typedef {{files: {name: string, bytes: Blob | Uint8Array}[]}} ZipRequest */
/** @typedef {{zip: Uint8Array<ArrayBuffer>}} ZipAnswer */
/** @typedef {{bytes: Uint8Array}} UnzipRequest bytes moved to the worker */
/** @typedef {{files: {path: string, bytes: Uint8Array<ArrayBuffer>}[]}} UnzipAnswer in the zip's order */

/**
 * Each worker's requests: the fields of each and its answer.
 * @typedef {{
 *   converter: {
 *     hello: [HelloRequest, HelloAnswer],
 *     stamp: [StampRequest, StampAnswer],
 *     convert: [ConvertRequest, ConvertAnswer],
 *     check: [CheckRequest, CheckAnswer],
 *     names: [NamesRequest, NamesAnswer],
 *     preview: [PreviewRequest, PreviewAnswer],
 *     surfaces: [SurfacesRequest, SurfacesAnswer],
 *     closeUp: [CloseUpRequest, CloseUpAnswer],
 *     sideFiles: [SideFilesRequest, SideFilesAnswer],
 *   },
 *   zip: {
 *     zip: [ZipRequest, ZipAnswer],
 *     unzip: [UnzipRequest, UnzipAnswer],
 *   },
 * }} Protocol
 */

/** @typedef {keyof Protocol} WorkerKind */

/**
 * The fields of worker K's request T.
 * @template {WorkerKind} K
 * @template {keyof Protocol[K]} T
 * @typedef {Protocol[K][T] extends [infer F, unknown] ? F : never} RequestOf
 */
/**
 * The answer to worker K's request T.
 * @template {WorkerKind} K
 * @template {keyof Protocol[K]} T
 * @typedef {Protocol[K][T] extends [unknown, infer A] ? A : never} AnswerOf
 */

/**
 * A worker's answer as its handler gives it: the objects in `transfer` are
 * moved to the page, not copied.
 * @template A
 * @typedef {{answer: A, transfer?: Transferable[]}} Handled
 */

/**
 * The handlers a worker of kind K serves its requests with.
 * @template {WorkerKind} K
 * @typedef {{[T in keyof Protocol[K]]: Protocol[K][T] extends [infer F, infer A]
 *   ? (fields: F) => Handled<A> | Promise<Handled<A>> : never}} Handlers
 */

/**
 * A message from the page to a worker.
 * @typedef {{id: number, type: string, fields: Object}} RequestMessage
 */
/**
 * A worker's message back: the answer, or why the job threw.
 * @typedef {{id: number, answer: unknown} | {id: number, reason: string}} AnswerMessage
 */

/**
 * The request types of each worker, with what each takes, for the checks at
 * run time (the types above are for tsc).
 * @type {{readonly [K in WorkerKind]: {readonly [T in keyof Protocol[K]]: string}}}
 */
export const ZorelRequests = Object.freeze({
  converter: Object.freeze({
    hello: 'the version, the options and their range, the remedies, the extensions pictures and stamps are picked by; loads the engine',
    stamp: '{stampId, name, bytes}: a stamp picture, named by its id afterwards',
    convert: '{name, input, choices, date?, lodCheck?, pictures?, skipProducts?}: the product as zorel-cli --json writes it, unnumbered, with its bytes, dateBytes: where its date lies in them, and names: the first names the engine numbers it by; dateError for a date it refuses; skipped for a product of ours given with skipProducts; with pictures, kept: what the preview asks surfaces of',
    check: '{name, input}: what every reader makes of the picture as it is, nothing converted, as zorel-cli --check-only --json writes it, or {reason}',
    names: '{name, from, count}: the names the engine tries in turn for a product of that name, from the from-th (0: the name itself)',
    preview: '{choices}: the setup dialog\'s preview',
    surfaces: '{name, input, product, kept?}: the surfaces each reader builds',
    closeUp: '{name, input, choices}: the map and the product at their own size with their vertex pixels, the file converted again',
    sideFiles: '{paths}: which paths of a folder or a zip are hidden or macOS resource files, skipped and counted',
  }),
  zip: Object.freeze({
    zip: '{files: [{name, bytes}]}: one .zip of them; bytes a Blob or a Uint8Array',
    unzip: '{bytes}: the files inside, [{path, bytes}] in the zip\'s order; bytes moved both ways',
  }),
});

/**
 * Whether worker `kind` takes requests of `type`.
 * @param {WorkerKind} kind
 * @param {string} type
 * @returns {boolean}
 */
export function takesRequest(kind, type) {
  return Object.prototype.hasOwnProperty.call(ZorelRequests[kind], type);
}
