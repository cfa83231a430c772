// A sculpt map's surface as the viewer builds it at one LOD and stitch type,
// drawn on a 2-D canvas as the desktop program draws it: flat-shaded
// triangles, farthest first, so that it needs no graphics driver. Dragging
// with the mouse, or the arrow keys, turn it.
'use strict';
(function () {
  const kMaxPitch = 1.5;
  const kKeyStep = 0.1;
  const kDistance = 3.0;
  const kLight = [-0.4, -0.75, 0.55];

  class LodView {
    constructor(canvas, caption) {
      this.canvas = canvas;
      this.caption = caption;
      this.points = null; // Float32Array of x, y, z, row by row
      this.rows = 0;
      this.columns = 0;
      this.yaw = 0.6;
      this.pitch = 0.45;
      this.onTurn = () => {};
      let last = null;
      canvas.addEventListener('pointerdown', (event) => {
        last = { x: event.clientX, y: event.clientY };
        canvas.setPointerCapture(event.pointerId);
      });
      canvas.addEventListener('pointermove', (event) => {
        if (!last) return;
        const moved = { x: event.clientX - last.x, y: event.clientY - last.y };
        last = { x: event.clientX, y: event.clientY };
        this.turnBy(moved.x * 0.01, moved.y * 0.01);
      });
      const stop = () => { last = null; };
      canvas.addEventListener('pointerup', stop);
      canvas.addEventListener('pointercancel', stop);
      canvas.addEventListener('keydown', (event) => {
        const turns = { ArrowLeft: [-kKeyStep, 0], ArrowRight: [kKeyStep, 0],
          ArrowUp: [0, -kKeyStep], ArrowDown: [0, kKeyStep] };
        const turn = turns[event.key];
        if (!turn) return;
        event.preventDefault();
        this.turnBy(turn[0], turn[1]);
      });
    }

    setSurface(points, rows, columns) {
      Object.assign(this, { points, rows, columns });
      this.draw();
    }

    setTurn(yaw, pitch) {
      this.yaw = yaw;
      this.pitch = Math.min(kMaxPitch, Math.max(-kMaxPitch, pitch));
      this.draw();
    }

    turnBy(yaw, pitch) {
      this.setTurn(this.yaw + yaw, this.pitch + pitch);
      this.onTurn(this.yaw, this.pitch);
    }

    draw() {
      const { canvas, rows, columns, points } = this;
      const g = canvas.getContext('2d');
      const width = canvas.width;
      const height = canvas.height;
      g.fillStyle = 'rgb(40, 44, 52)';
      g.fillRect(0, 0, width, height);
      g.fillStyle = 'rgb(220, 220, 220)';
      g.font = '14px Tahoma, Verdana, "DejaVu Sans", sans-serif';
      g.textBaseline = 'top';
      g.fillText(this.caption, 6, 4);
      if (!points || rows < 2 || columns < 2) return;

      // Turn about z (up, the map's blue), then tilt about the onlooker's x.
      const cy = Math.cos(this.yaw), sy = Math.sin(this.yaw);
      const cp = Math.cos(this.pitch), sp = Math.sin(this.pitch);
      const count = rows * columns;
      const turned = new Float64Array(3 * count); // x right, y away, z up
      const screen = new Float64Array(2 * count);
      // A little perspective; the unit cube's corners stay inside the view.
      const scale = Math.min(width, height) * 0.5 / 0.95;
      const centreX = width / 2, centreY = height / 2 + 6;
      for (let n = 0; n < count; n++) {
        const px = points[3 * n], py = points[3 * n + 1], pz = points[3 * n + 2];
        const x = px * cy - py * sy;
        const y = px * sy + py * cy;
        const tx = x, ty = y * cp - pz * sp, tz = y * sp + pz * cp;
        turned[3 * n] = tx; turned[3 * n + 1] = ty; turned[3 * n + 2] = tz;
        const f = kDistance / (kDistance + ty);
        screen[2 * n] = centreX + tx * f * scale;
        screen[2 * n + 1] = centreY - tz * f * scale;
      }

      // Two triangles per quad; seen from either side, lit from the upper left.
      const triangles = [];
      const add = (a, b, c) => {
        const u = [0, 1, 2].map((i) => turned[3 * b + i] - turned[3 * a + i]);
        const v = [0, 1, 2].map((i) => turned[3 * c + i] - turned[3 * a + i]);
        const nx = u[1] * v[2] - u[2] * v[1];
        const ny = u[2] * v[0] - u[0] * v[2];
        const nz = u[0] * v[1] - u[1] * v[0];
        const length = Math.hypot(nx, ny, nz);
        if (length < 1e-12) return; // the poles of a sphere fold to a point
        const lit = Math.abs(nx * kLight[0] + ny * kLight[1] + nz * kLight[2]) / length;
        const depth = (turned[3 * a + 1] + turned[3 * b + 1] + turned[3 * c + 1]) / 3;
        triangles.push({ a, b, c, depth, light: 0.25 + 0.75 * lit });
      };
      for (let i = 0; i + 1 < rows; i++) {
        for (let k = 0; k + 1 < columns; k++) {
          const here = i * columns + k;
          add(here, here + 1, here + columns + 1);
          add(here, here + columns + 1, here + columns);
        }
      }
      triangles.sort((p, q) => q.depth - p.depth);

      // Edges show the mesh where it is coarse; fine meshes get their own fill.
      const fewPoints = count <= 400;
      g.lineJoin = 'round';
      g.lineWidth = fewPoints ? 0.8 : 0.6;
      for (const t of triangles) {
        const shade = (f) => Math.round(255 * f * t.light);
        const fill = `rgb(${shade(0.62)}, ${shade(0.72)}, ${shade(0.86)})`;
        g.fillStyle = fill;
        g.strokeStyle = fewPoints
          ? `rgb(${shade(0.62 / 1.5)}, ${shade(0.72 / 1.5)}, ${shade(0.86 / 1.5)})` : fill;
        g.beginPath();
        g.moveTo(screen[2 * t.a], screen[2 * t.a + 1]);
        g.lineTo(screen[2 * t.b], screen[2 * t.b + 1]);
        g.lineTo(screen[2 * t.c], screen[2 * t.c + 1]);
        g.closePath();
        g.fill();
        g.stroke();
      }
    }
  }

  window.ZorelLodView = LodView;
})();
