// What the converter worker finds beside its bundle: the engine's module as
// emscripten builds it (a classic script ahead of the bundle), and the build's
// flag (esbuild's define) of whether it is the SIMD one.
declare function createZorelModule(): Promise<any>;
declare const ZOREL_SIMD: boolean;
