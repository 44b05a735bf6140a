// Q_window_web.js -- the page's side of the browser backend (Q_window_web.cpp): the canvas
// and its events, the document's title and message line, the page's address. Linked into the
// program's script with emscripten's --js-library; the backend declares these functions
// extern "C".
mergeInto(LibraryManager.library, {
    // The canvas, its 2D context, the events kept for the backend (four numbers each: kind,
    // button or key code, x, y), the buttons held since a press on the canvas, and the
    // listeners to take off again.
    $webPage: { canvas: null, context: null, events: [], held: 0, listeners: [] },

    // Finds the page's canvas, gives it width x height pixels and starts keeping its events.
    // A button pressed on the canvas holds the pointer, as a window captures it: its moves and
    // its release are the canvas's wherever they happen. Positions are in canvas pixels.
    // Returns 0 where the page has no canvas to draw in.
    web_attach_canvas__deps: ['$webPage'],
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
        // Kinds, as Q_window_web.cpp reads them.
        const buttonDown = 0, buttonUp = 1, pointerMove = 2, keyDown = 3;
        // The DOM numbers buttons 0 left, 1 middle, 2 right, but its mask of held buttons
        // has the right one in bit 1 and the middle one in bit 2.
        const heldBit = (button) => [1, 4, 2, 8, 16][button] || 0;
        const position = (event) => {
            const box = canvas.getBoundingClientRect();
            const across = box.width > 0 ? canvas.width / box.width : 1;
            const down = box.height > 0 ? canvas.height / box.height : 1;
            return [Math.floor((event.clientX - box.left) * across),
                    Math.floor((event.clientY - box.top) * down)];
        };
        const keep = (kind, code, event) => {
            const at = event ? position(event) : [0, 0];
            webPage.events.push(kind, code, at[0], at[1]);
        };
        const listen = (target, type, handler) => {
            target.addEventListener(type, handler);
            webPage.listeners.push({ target: target, type: type, handler: handler });
        };
        listen(canvas, 'mousedown', (event) => {
            webPage.held |= heldBit(event.button);
            keep(buttonDown, event.button, event);
            // A click on the picture neither selects the page nor starts a drag.
            event.preventDefault();
        });
        listen(window, 'mouseup', (event) => {
            const bit = heldBit(event.button);
            if (event.target !== canvas && !(webPage.held & bit)) return;
            webPage.held &= ~bit;
            keep(buttonUp, event.button, event);
        });
        listen(window, 'mousemove', (event) => {
            // A release outside the browser's window never arrives: forget buttons let go.
            webPage.held &= event.buttons;
            if (event.target !== canvas && !webPage.held) return;
            keep(pointerMove, 0, event);
        });
        // The right button is the program's too.
        listen(canvas, 'contextmenu', (event) => event.preventDefault());
        listen(window, 'keydown', (event) => keep(keyDown, event.keyCode | 0, null));
        return 1;
    },

    // Stops keeping the canvas's events; the canvas keeps its last picture.
    web_detach_canvas__deps: ['$webPage'],
    web_detach_canvas: function () {
        for (const listener of webPage.listeners)
            listener.target.removeEventListener(listener.type, listener.handler);
        webPage.listeners = [];
        webPage.events = [];
        webPage.held = 0;
    },

    // Takes the oldest kept event into the four ints at event; 0 when none waits.
    web_take_dom_event__deps: ['$webPage'],
    web_take_dom_event: function (event) {
        if (webPage.events.length === 0) return 0;
        const values = webPage.events.splice(0, 4);
        for (let i = 0; i < 4; ++i) HEAP32[(event >> 2) + i] = values[i];
        return 1;
    },

    web_show_canvas__deps: ['$webPage'],
    web_show_canvas: function () {
        webPage.canvas.hidden = false;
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
