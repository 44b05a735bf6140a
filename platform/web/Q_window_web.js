// Q_window_web.js -- the page's side of the browser backend (Q_window_web.cpp): the canvas
// and its events, full screen and the wake lock, the document's title and message line, the
// page's address. Linked into the program's script with emscripten's --js-library; the
// backend declares these functions extern "C".
mergeInto(LibraryManager.library, {
    // The canvas, its 2D context, the events kept for the backend (four numbers each: kind,
    // button or key code, x, y), the buttons held since a press on the canvas, where the
    // pointer was last, the screen wake lock held in full screen (and whether one is being
    // asked for), and the listeners to take off again.
    $webPage: { canvas: null, context: null, events: [], held: 0, lastAt: [0, 0], wakeLock: null,
                askingForWakeLock: false, listeners: [] },

    // Finds the page's canvas, gives it width x height pixels and starts keeping its events.
    // Mouse, pen and touch all arrive as pointer events; a touch or a pen's tip acts as the
    // left button. A button pressed on the canvas holds the pointer, as a window captures it:
    // its moves and its release are the canvas's wherever they happen. Positions are in canvas
    // pixels, however the page shows the canvas. The page's full-screen control, if it has one,
    // puts the canvas on the whole screen. Returns 0 where the page has no canvas to draw in.
    web_attach_canvas__deps: ['$webPage', '$webPageHoldWakeLock', '$webPageReleaseWakeLock'],
    web_attach_canvas: function (width, height) {
        const canvas = Module['canvas'] || document.getElementById('canvas');
        const context = canvas ? canvas.getContext('2d', { alpha: false }) : null;
        if (!context) return 0;
        canvas.width = width;
        canvas.height = height;
        webPage.canvas = canvas;
        webPage.context = context;
        webPage.events = [];
        webPage.held = 0;
        webPage.lastAt = [0, 0];
        // Kinds, as Q_window_web.cpp reads them.
        const buttonDown = 0, buttonUp = 1, pointerMove = 2, keyDown = 3;
        // The DOM numbers buttons 0 left (a touch, a pen's tip), 1 middle, 2 right (a pen's
        // barrel button), but its mask of held buttons has the right one in bit 1 and the
        // middle one in bit 2.
        const heldBit = (button) => [1, 4, 2, 8, 16][button] || 0;
        // The canvas's pixels fill its box, or, letterboxed (object-fit: contain, as in full
        // screen), the largest part of it with the canvas's proportions, centred.
        const position = (event) => {
            const box = canvas.getBoundingClientRect();
            let across = box.width / canvas.width, down = box.height / canvas.height;
            let left = box.left, top = box.top;
            if (getComputedStyle(canvas).objectFit === 'contain') {
                across = down = Math.min(across, down);
                left += (box.width - canvas.width * across) / 2;
                top += (box.height - canvas.height * down) / 2;
            }
            if (!(across > 0 && down > 0)) return [0, 0];
            return [Math.floor((event.clientX - left) / across), Math.floor((event.clientY - top) / down)];
        };
        const keep = (kind, code, at) => webPage.events.push(kind, code, at[0], at[1]);
        const keepPointer = (kind, code, event) => {
            webPage.lastAt = position(event);
            keep(kind, code, webPage.lastAt);
        };
        const listen = (target, type, handler, options) => {
            target.addEventListener(type, handler, options);
            webPage.listeners.push({ target: target, type: type, handler: handler, options: options });
        };
        // Only the first finger on the screen is the program's pointer: a second one is not a
        // second mouse.
        listen(canvas, 'pointerdown', (event) => {
            if (!event.isPrimary) return;
            webPage.held |= heldBit(event.button);
            keepPointer(buttonDown, event.button, event);
            try {
                canvas.setPointerCapture(event.pointerId);
            } catch {
                // A pointer the browser no longer tracks: nothing to hold.
            }
            // A press on the picture neither selects the page nor starts a drag or a gesture.
            event.preventDefault();
        });
        listen(canvas, 'mousedown', (event) => event.preventDefault());
        listen(canvas, 'pointermove', (event) => {
            if (!event.isPrimary) return;
            // A mouse's second button, pressed or let go while another is held, comes as a
            // move that names the button.
            if (event.button >= 0) {
                const bit = heldBit(event.button);
                if (event.buttons & bit) {
                    webPage.held |= bit;
                    keepPointer(buttonDown, event.button, event);
                } else {
                    webPage.held &= ~bit;
                    keepPointer(buttonUp, event.button, event);
                }
                return;
            }
            // A release the canvas never saw (outside the browser's window): forget it.
            webPage.held &= event.buttons;
            keepPointer(pointerMove, 0, event);
        });
        listen(canvas, 'pointerup', (event) => {
            if (!event.isPrimary) return;
            webPage.held &= ~heldBit(event.button);
            keepPointer(buttonUp, event.button, event);
        });
        // The browser took the pointer away (a touch turned into a gesture of its own, a pen
        // left the screen's range): whatever it held is let go where it was last.
        listen(canvas, 'pointercancel', (event) => {
            if (!event.isPrimary) return;
            for (const button of [0, 1, 2]) {
                if (!(webPage.held & heldBit(button))) continue;
                webPage.held &= ~heldBit(button);
                keep(buttonUp, button, webPage.lastAt);
            }
        });
        // The right button and a long touch are the program's too.
        listen(canvas, 'contextmenu', (event) => event.preventDefault());
        listen(window, 'keydown', (event) => {
            keep(keyDown, event.keyCode | 0, [0, 0]);
            // Browsers leave full screen on Esc themselves; this one does, too, where the page
            // sees the key first.
            if (event.key === 'Escape' && document.fullscreenElement) document.exitFullscreen().catch(() => {});
        });

        // Full screen: the page's control asks for it; the canvas is shown letterboxed (the
        // page's style sheet) and the screen is kept awake while it shows.
        const control = document.getElementById('fullscreen');
        if (control && document.fullscreenEnabled) {
            listen(control, 'click', () => {
                control.blur();
                canvas.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
            });
        }
        const followScreen = () => {
            if (document.fullscreenElement === canvas && document.visibilityState === 'visible') {
                webPageHoldWakeLock();
            } else {
                webPageReleaseWakeLock();
            }
        };
        listen(document, 'fullscreenchange', followScreen);
        // A hidden page loses its lock; it asks again when it is shown.
        listen(document, 'visibilitychange', followScreen);
        return 1;
    },

    // Asks for a screen wake lock, unless one is held or on its way. One that arrives after
    // the canvas has left full screen is let go at once.
    $webPageHoldWakeLock__deps: ['$webPage'],
    $webPageHoldWakeLock: function () {
        if (webPage.wakeLock || webPage.askingForWakeLock || !navigator.wakeLock) return;
        webPage.askingForWakeLock = true;
        navigator.wakeLock.request('screen').then((lock) => {
            webPage.askingForWakeLock = false;
            if (document.fullscreenElement !== webPage.canvas || document.visibilityState !== 'visible') {
                lock.release().catch(() => {});
                return;
            }
            webPage.wakeLock = lock;
            lock.addEventListener('release', () => {
                if (webPage.wakeLock === lock) webPage.wakeLock = null;
            });
        }, () => {
            // Refused (no permission, a battery saver): the page goes on without it.
            webPage.askingForWakeLock = false;
        });
    },

    $webPageReleaseWakeLock__deps: ['$webPage'],
    $webPageReleaseWakeLock: function () {
        const lock = webPage.wakeLock;
        webPage.wakeLock = null;
        if (lock) lock.release().catch(() => {});
    },

    // Stops keeping the canvas's events and lets the wake lock go; the canvas keeps its last
    // picture.
    web_detach_canvas__deps: ['$webPage', '$webPageReleaseWakeLock'],
    web_detach_canvas: function () {
        for (const listener of webPage.listeners)
            listener.target.removeEventListener(listener.type, listener.handler, listener.options);
        webPage.listeners = [];
        webPage.events = [];
        webPage.held = 0;
        webPageReleaseWakeLock();
    },

    // Takes the oldest kept event into the four ints at event; 0 when none waits.
    web_take_dom_event__deps: ['$webPage'],
    web_take_dom_event: function (event) {
        if (webPage.events.length === 0) return 0;
        const values = webPage.events.splice(0, 4);
        for (let i = 0; i < 4; ++i) HEAP32[(event >> 2) + i] = values[i];
        return 1;
    },

    // Shows the canvas, and the full-screen control where the browser can put it on the
    // whole screen.
    web_show_canvas__deps: ['$webPage'],
    web_show_canvas: function () {
        webPage.canvas.hidden = false;
        const control = document.getElementById('fullscreen');
        if (control && document.fullscreenEnabled) control.hidden = false;
    },

    // Puts width x height RGBA pixels from the program's memory on the canvas, 1:1 at its
    // top-left, and makes the canvas that size.
    web_put_pixels__deps: ['$webPage'],
    web_put_pixels: function (pixels, width, height) {
        const canvas = webPage.canvas;
        if (!canvas) return;
        if (canvas.width !== width) canvas.width = width;
        if (canvas.height !== height) canvas.height = height;
        const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
        webPage.context.putImageData(new ImageData(bytes, width, height), 0, 0);
    },

    // Shows text in the page's message line, where the canvas would be.
    web_show_message: function (text) {
        const line = document.getElementById('message');
        if (!line) return;
        line.textContent = UTF8ToString(text);
        line.hidden = false;
    },

    web_set_title: function (text) {
        document.title = UTF8ToString(text);
    },

    // The page's query string, without its '?', into buffer (size bytes, the final NUL
    // included, nothing where size is 0); returns the bytes it takes, NUL included.
    web_copy_query: function (buffer, size) {
        const query = window.location.search.substring(1);
        if (size > 0) stringToUTF8(query, buffer, size);
        return lengthBytesUTF8(query) + 1;
    },
});
