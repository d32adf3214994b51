// The panel's picture from the server's WebSocket, and the pointer, wheel and keys back to it.
// Messages in (server.h): "PF", version, frame, time, width, height, then changed rectangles as
// PNG. Messages out (client_input.h): "down X Y", "move X Y", "up", "wheel X Y N",
// "key VK SHIFT CTRL", "keyup VK", "release" in the picture's own pixels, and "drawn" after each
// picture message.
"use strict";

const canvas = document.getElementById("panel");
const context = canvas.getContext("2d", { alpha: false });
const status = document.getElementById("status");

// What the page measured, for whoever looks (the browser tests read it).
window.panelStats = { frames: 0, bytes: 0, delays: [], lastFrame: -1, width: 0, height: 0 };

let socket = null;
let pending = Promise.resolve(); // messages are drawn in the order they came
let buttonDown = false;

// The picture as large as the window allows at its own aspect ratio, centred.
function fit() {
    const w = canvas.width, h = canvas.height;
    const scale = Math.min(window.innerWidth / w, window.innerHeight / h);
    const cw = Math.max(1, Math.floor(w * scale)), ch = Math.max(1, Math.floor(h * scale));
    canvas.style.width = cw + "px";
    canvas.style.height = ch + "px";
    canvas.style.left = Math.floor((window.innerWidth - cw) / 2) + "px";
    canvas.style.top = Math.floor((window.innerHeight - ch) / 2) + "px";
}
window.addEventListener("resize", fit);

async function draw(buffer) {
    const view = new DataView(buffer);
    if (view.byteLength < 24 || view.getUint8(0) !== 0x50 || view.getUint8(1) !== 0x46) return;
    const frame = view.getUint32(4, true);
    const made = view.getFloat64(8, true);
    const width = view.getUint16(16, true), height = view.getUint16(18, true);
    const count = view.getUint16(20, true);
    const pieces = [];
    let at = 24;
    for (let i = 0; i < count && at + 12 <= view.byteLength; ++i) {
        const x = view.getUint16(at, true), y = view.getUint16(at + 2, true);
        const length = view.getUint32(at + 8, true);
        const png = new Blob([new Uint8Array(buffer, at + 12, length)], { type: "image/png" });
        pieces.push({ x, y, bitmap: createImageBitmap(png, { colorSpaceConversion: "none", premultiplyAlpha: "none" }) });
        at += 12 + length;
    }
    const bitmaps = await Promise.all(pieces.map((p) => p.bitmap));
    if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        fit();
    }
    bitmaps.forEach((bitmap, i) => {
        context.drawImage(bitmap, pieces[i].x, pieces[i].y);
        bitmap.close();
    });
    const stats = window.panelStats;
    stats.frames += 1;
    stats.bytes += buffer.byteLength;
    stats.lastFrame = frame;
    stats.width = width;
    stats.height = height;
    // The delay from the panel's frame to its pixels: when the browser next paints.
    requestAnimationFrame(() => {
        stats.delays.push(Date.now() - made);
        if (stats.delays.length > 1000) stats.delays.shift();
    });
}

function connect() {
    const url = (location.protocol === "https:" ? "wss://" : "ws://") + location.host + location.pathname;
    socket = new WebSocket(url);
    socket.binaryType = "arraybuffer";
    socket.onopen = () => { status.textContent = ""; };
    // The next message comes only once this one is drawn: a slow page never holds a queue of them.
    socket.onmessage = (event) => {
        pending = pending.then(() => draw(event.data)).catch(() => {}).then(() => send("drawn"));
    };
    socket.onclose = () => {
        status.textContent = "the panel is gone; trying again";
        setTimeout(connect, 2000);
    };
}

function send(text) {
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(text);
}

// A point of the page in the picture's own pixels.
function pixel(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
    const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
    return [Math.min(Math.max(x, 0), canvas.width - 1), Math.min(Math.max(y, 0), canvas.height - 1)];
}

canvas.addEventListener("pointerdown", (event) => {
    if (event.button !== 0) return;
    canvas.focus();
    canvas.setPointerCapture(event.pointerId);
    buttonDown = true;
    send("down " + pixel(event).join(" "));
    event.preventDefault();
});
canvas.addEventListener("pointermove", (event) => {
    if (buttonDown) send("move " + pixel(event).join(" "));
});
function buttonUp() {
    if (!buttonDown) return;
    buttonDown = false;
    send("up");
}
canvas.addEventListener("pointerup", buttonUp);
canvas.addEventListener("pointercancel", buttonUp);
canvas.addEventListener("wheel", (event) => {
    event.preventDefault();
    if (event.deltaY === 0) return;
    send("wheel " + pixel(event).join(" ") + " " + (event.deltaY < 0 ? 1 : -1));
}, { passive: false });
canvas.addEventListener("contextmenu", (event) => event.preventDefault());

// Keys by their Windows virtual-key code, which the browser gives as keyCode.
window.addEventListener("keydown", (event) => {
    const vk = event.keyCode;
    if (vk < 1 || vk > 254) return;
    event.preventDefault(); // Tab, F-keys and the rest go to the panel, not the browser
    send("key " + vk + " " + (event.shiftKey ? 1 : 0) + " " + (event.ctrlKey ? 1 : 0));
});
window.addEventListener("keyup", (event) => {
    const vk = event.keyCode;
    if (vk >= 1 && vk <= 254) send("keyup " + vk);
});
window.addEventListener("blur", () => {
    buttonDown = false;
    send("release");
});

connect();
