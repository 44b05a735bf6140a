// page_tests.mjs -- the program's page in Debian's chromium, headless, driven through
// puppeteer-core: scripted runs match the Linux capture tool pixel for pixel, real clicks
// open the help panel, the page animates and fits many frames into a refresh, it sits 1:1 at
// the top-left of a screenshot on a black page whose writing stays readable, a malformed
// address stops it with a message, and the page is an app: its manifest reads without errors,
// the browser can install it, it opens and runs with the server gone, and a new build
// replaces the one it keeps.
//
// Environment: OSTRAND_WEB_DIR (build/web), OSTRAND_CAPTURE (the Linux ostrand-capture),
// OSTRAND_WEB_TEST_OUT (a folder for the reference PNGs and the screenshot).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';

import { canvasBox, decodePng, launchBrowser, openPage as openTab, readCanvas, screenshot, serveDirectory,
         waitUntil, waitUntilDone } from './harness.mjs';

const webDir = process.env.OSTRAND_WEB_DIR;
const capturePath = process.env.OSTRAND_CAPTURE;
const outDir = process.env.OSTRAND_WEB_TEST_OUT;
const doneTitle = 'Ostrand Fractal Test (done)';

let server = null;
let chromium = null;

before(async () => {
    assert.ok(webDir && capturePath && outDir, 'set OSTRAND_WEB_DIR, OSTRAND_CAPTURE and OSTRAND_WEB_TEST_OUT');
    server = await serveDirectory(webDir);
    chromium = await launchBrowser();
});

after(async () => {
    await chromium?.close();
    await server?.close();
});

function openPage(query, options) {
    return openTab(chromium.browser, `${server.base}/ostrand.html${query ? `?${query}` : ''}`, options);
}

// The capture tool's run for the same query: each name=value becomes --name value. A pace
// shows the same frames, only later, so the tool's run leaves it out.
function captureRun(query, name) {
    const args = [];
    for (const [key, value] of new URLSearchParams(query)) {
        if (key !== 'fps') args.push(`--${key}`, value);
    }
    const png = join(outDir, `${name}.png`);
    execFileSync(capturePath, [...args, '--png', png], { stdio: ['ignore', 'ignore', 'inherit'] });
    return decodePng(readFileSync(png));
}

// How many pixels of a and b differ within the rectangle (all of a by default), and the first.
function compare(a, b, { left = 0, top = 0, right = a.width, bottom = a.height } = {}) {
    let differing = 0, first = null;
    for (let y = top; y < bottom; ++y) {
        for (let x = left; x < right; ++x) {
            const i = (y * a.width + x) * 4, j = (y * b.width + x) * 4;
            if (a.rgba[i] !== b.rgba[j] || a.rgba[i + 1] !== b.rgba[j + 1] || a.rgba[i + 2] !== b.rgba[j + 2]) {
                if (!first) first = { x, y, page: [...a.rgba.subarray(i, i + 3)], reference: [...b.rgba.subarray(j, j + 3)] };
                ++differing;
            }
        }
    }
    return { differing, first };
}

// Pixels that are not black within the rectangle.
function litPixels(image, { left, top, right, bottom }) {
    let lit = 0;
    for (let y = top; y < bottom; ++y) {
        for (let x = left; x < right; ++x) {
            const i = (y * image.width + x) * 4;
            if (image.rgba[i] | image.rgba[i + 1] | image.rgba[i + 2]) ++lit;
        }
    }
    return lit;
}

// Well inside the help panel of the default 892 x 866 client area (about 45..847 across and
// 87..823 down).
const helpPanelInside = { left: 50, top: 95, right: 840, bottom: 815 };

describe('a scripted run draws what ostrand-capture draws', () => {
    // At 300 x 200 the info hot spot covers (30, 12) and the help screen's CANCEL (35, 165).
    // contrast: the same run without the last presses, which must look different, so that the
    // presses are known to hit something.
    const runs = [
        { name: 'plain', query: 'clock=1234&frames=40&size=300x200' },
        { name: 'help-opened-and-cancelled',
          query: 'clock=1234&frames=40&size=300x200&press=30,12@5&release=30,12@6&press=35,165@20&release=35,165@21',
          contrast: 'clock=1234&frames=40&size=300x200&press=30,12@5&release=30,12@6' },
        { name: 'help-opened-before-the-first-paint',
          query: 'clock=99&frames=1&size=300x200&press=30,12@0',
          contrast: 'clock=99&frames=1&size=300x200' },
        { name: 'paced', query: 'clock=1234&frames=40&size=300x200&fps=50&press=30,12@5&release=30,12@6&press=35,165@20&release=35,165@21' },
        { name: 'default-size', query: 'clock=77&frames=3' },
        { name: 'smallest', query: 'clock=8&frames=2&size=1x1' },
        { name: 'largest', query: 'clock=8&frames=2&size=1000x1000' },
        { name: 'clock-past-32-bits', query: 'clock=18446744073709551615&frames=20&size=300x200' },
    ];
    for (const run of runs) {
        test(run.name, { timeout: 90000 }, async () => {
            const reference = captureRun(run.query, run.name);
            if (run.contrast) {
                const without = captureRun(run.contrast, `${run.name}-contrast`);
                assert.notEqual(compare(reference, without).differing, 0, 'the presses change nothing');
            }
            const page = await openPage(run.query);
            try {
                await waitUntilDone(page);
                const canvas = await readCanvas(page);
                assert.deepEqual([canvas.width, canvas.height], [reference.width, reference.height]);
                const { differing, first } = compare(canvas, reference);
                assert.equal(differing, 0, `first difference: ${JSON.stringify(first)}`);
                assert.ok(page.consoleLines.some((line) => line.includes('stopped after')), page.consoleLines.join('\n'));
            } finally {
                await page.close();
            }
        });
    }
});

// Waits until the canvas shows a picture other than earlier's; returns it.
function nextPicture(page, earlier, what) {
    return waitUntil(async () => {
        const picture = await readCanvas(page);
        return compare(picture, earlier).differing > 0 ? picture : null;
    }, () => what, 20000, 100);
}

// Waits until the help panel's area is lit by the fractal, then until it turns black (the help
// screen opened), after act().
async function expectHelpOpens(page, act) {
    await waitUntil(async () => litPixels(await readCanvas(page), helpPanelInside) > 1000,
                    () => 'the fractal never lit the panel\'s area');
    await act();
    await waitUntil(async () => litPixels(await readCanvas(page), helpPanelInside) === 0,
                    () => 'the help panel never turned black', 15000);
}

describe('a real click on the info hot spot turns the help panel black', () => {
    // Both buttons act alike; a high-density screen changes neither the canvas nor positions.
    for (const { button, scale } of [{ button: 'left', scale: 1 }, { button: 'right', scale: 2 }]) {
        test(`${button} button, device pixel ratio ${scale}`, { timeout: 90000 }, async () => {
            const page = await openPage('clock=77', { scale });
            try {
                await expectHelpOpens(page, async () => {
                    const box = await canvasBox(page);
                    assert.deepEqual([box.pixelWidth, box.pixelHeight, box.left, box.top, box.width, box.height],
                                     [892, 866, 0, 0, 892, 866]);
                    assert.equal(await page.evaluate(() => devicePixelRatio), scale);
                    await page.mouse.click(100, 50, { button });
                });
            } finally {
                await page.close();
            }
        });
    }
});

// Page position (CSS pixels) of the middle of canvas pixel (x, y), for a canvas box that shows
// the whole canvas scaled alike across and down (letterboxed within the box if need be).
function pagePoint(box, x, y) {
    const scale = Math.min(box.width / box.pixelWidth, box.height / box.pixelHeight);
    const left = box.left + (box.width - box.pixelWidth * scale) / 2;
    const top = box.top + (box.height - box.pixelHeight * scale) / 2;
    return { x: left + (x + 0.5) * scale, y: top + (y + 0.5) * scale };
}

// In the default 892 x 866 client area: the info hot spot, and the help screen's CANCEL.
const infoHotSpot = { x: 100, y: 50 };
const helpCancel = { x: 140, y: 776 };

test('a right press while the left button is held counts as a press', { timeout: 90000 }, async () => {
    // The browser reports a second button of the same mouse as a move, not as a pointer going
    // down: held left from the middle of the picture to the hot spot, the right press opens it.
    const page = await openPage('clock=77');
    try {
        await expectHelpOpens(page, async () => {
            await page.mouse.move(446, 433);
            await page.mouse.down({ button: 'left' });
            await page.mouse.move(infoHotSpot.x, infoHotSpot.y, { steps: 4 });
            await page.mouse.down({ button: 'right' });
        });
        await page.mouse.up({ button: 'right' });
        await page.mouse.up({ button: 'left' });
    } finally {
        await page.close();
    }
});

test('the canvas fits any viewport, scaled down alike across and down and never up, the button below it',
     { timeout: 90000 }, async () => {
    // Room kept below the canvas for the full-screen button.
    const controlsHeight = 32;
    for (const { width, height, phone } of [{ width: 390, height: 844, phone: true }, { width: 844, height: 390, phone: true },
                                            { width: 700, height: 500 }, { width: 1600, height: 1200 }]) {
        const page = await openPage('clock=5', { width, height, phone, scale: phone ? 3 : 1 });
        try {
            await page.waitForSelector('#canvas:not([hidden])');
            const box = await canvasBox(page);
            const [scrollWidth, scrollHeight, button, rendering] = await page.evaluate(() => [
                document.documentElement.scrollWidth, document.documentElement.scrollHeight,
                document.getElementById('fullscreen').getBoundingClientRect().toJSON(),
                getComputedStyle(document.getElementById('canvas')).imageRendering]);
            const scale = Math.min(1, width / 892, (height - controlsHeight) / 866);
            const where = `at ${width} x ${height}: ${JSON.stringify(box)}`;
            assert.deepEqual([box.pixelWidth, box.pixelHeight, box.left, box.top], [892, 866, 0, 0], where);
            assert.ok(Math.abs(box.width - 892 * scale) < 1 && Math.abs(box.height - 866 * scale) < 1, where);
            assert.ok(scrollWidth <= width && scrollHeight <= height, `the page scrolls ${where}`);
            assert.ok(button.top >= box.top + box.height && button.bottom <= height && button.width > 0,
                      `the button at ${JSON.stringify(button)} ${where}`);
            assert.equal(rendering, 'pixelated');
        } finally {
            await page.close();
        }
    }
});

test('on a phone, a finger held on the info hot spot opens the help, and a tap on CANCEL closes it',
     { timeout: 90000 }, async () => {
    const page = await openPage('clock=77', { width: 390, height: 844, phone: true, scale: 3 });
    try {
        await page.waitForSelector('#canvas:not([hidden])');
        const box = await canvasBox(page);
        assert.ok(box.width > 0 && box.width <= 390 && box.height <= 844, JSON.stringify(box));
        // The press counts while the finger is still down: no mouse click made up after it.
        const info = pagePoint(box, infoHotSpot.x, infoHotSpot.y);
        await expectHelpOpens(page, () => page.touchscreen.touchStart(info.x, info.y));
        await page.touchscreen.touchMove(info.x + 40, info.y + 60);
        await page.touchscreen.touchEnd();
        // CANCEL clears the window; the fractal grows back over the panel.
        const cancel = pagePoint(box, helpCancel.x, helpCancel.y);
        await page.touchscreen.tap(cancel.x, cancel.y);
        await waitUntil(async () => litPixels(await readCanvas(page), helpPanelInside) > 1000,
                        () => 'the help panel never closed', 20000, 100);
        assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).touchAction), 'none');
    } finally {
        await page.close();
    }
});

test('the button puts the canvas on the whole screen, letterboxed, with the screen kept awake; Esc leaves',
     { timeout: 90000 }, async () => {
    // The page's wake locks, recorded as it takes them.
    const page = await openPage('clock=77', {
        width: 1000, height: 600,
        before: () => {
            window.wakeLocksTaken = [];
            const request = navigator.wakeLock.request.bind(navigator.wakeLock);
            navigator.wakeLock.request = async (type) => {
                const lock = await request(type);
                window.wakeLocksTaken.push(lock);
                return lock;
            };
        },
    });
    const locks = () => page.evaluate(() => window.wakeLocksTaken.map((lock) => lock.released));
    try {
        await page.waitForSelector('#fullscreen:not([hidden])');
        assert.deepEqual(await locks(), []);
        await page.click('#fullscreen');
        await page.waitForFunction(() => document.fullscreenElement === document.getElementById('canvas'));
        await waitUntil(async () => (await locks()).length === 1, () => 'no wake lock was taken');
        const box = await canvasBox(page);
        assert.deepEqual([box.left, box.top, box.width, box.height], [0, 0, 1000, 600]);
        // Letterboxed: black bars left and right of the picture, which keeps its proportions.
        const { image: shot } = await screenshot(page);
        assert.equal(litPixels(shot, { left: 0, top: 0, right: 185, bottom: 600 }), 0, 'the left bar is not black');
        assert.equal(litPixels(shot, { left: 815, top: 0, right: 1000, bottom: 600 }), 0, 'the right bar is not black');
        // A click lands on the canvas pixel under it, the bars left out: read without them,
        // this point would miss the hot spot.
        const info = pagePoint(box, infoHotSpot.x, infoHotSpot.y);
        assert.ok(info.x * 892 / 1000 > 180, 'the point would not tell the mappings apart');
        await expectHelpOpens(page, () => page.mouse.click(info.x, info.y));

        // Hidden, the page loses its lock (the browser lets it go); shown again, it asks anew.
        await page.evaluate(() => window.wakeLocksTaken[0].release());
        await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
        await waitUntil(async () => JSON.stringify(await locks()) === '[true,false]',
                        () => 'no new wake lock after the page was shown again');

        await page.keyboard.press('Escape');
        await page.waitForFunction(() => document.fullscreenElement === null);
        await waitUntil(async () => (await locks()).every((released) => released),
                        () => 'the wake lock was kept after leaving full screen');
        // Back in the page, fitted below its height with the button's room.
        const back = await canvasBox(page);
        assert.ok(back.height <= 600 - 32 && back.width < 892, JSON.stringify(back));
    } finally {
        await page.close();
    }
});

test('the page animates, and keys, stray pointer events and the context menu do not stop it',
     { timeout: 60000 }, async () => {
    const page = await openPage('clock=5');
    try {
        await page.waitForSelector('#canvas:not([hidden])');
        const first = await readCanvas(page);
        const second = await nextPicture(page, first, 'the picture never changed');

        for (const key of ['a', 'ArrowLeft', 'Escape']) await page.keyboard.press(key);
        // A key the DOM has no code for.
        const input = await page.createCDPSession();
        for (const type of ['keyDown', 'keyUp'])
            await input.send('Input.dispatchKeyEvent', { type, key: 'Dead', code: 'Quote', windowsVirtualKeyCode: 0 });
        await input.detach();
        // Pressed on the canvas, dragged off past its edge and released there; then a move
        // with no button held, away from it.
        await page.mouse.move(400, 600);
        await page.mouse.down();
        await page.mouse.move(950, 980);
        await page.mouse.up();
        await page.mouse.move(990, 10);
        const menuSuppressed = await page.evaluate(() => {
            const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2 });
            document.getElementById('canvas').dispatchEvent(menu);
            return menu.defaultPrevented;
        });
        assert.equal(menuSuppressed, true, 'the context menu was not suppressed on the canvas');

        await nextPicture(page, second, 'the page stopped animating');
        assert.equal(await page.title(), 'Ostrand Fractal Test');
        assert.ok(!page.consoleLines.some((line) => /exception|Aborted/.test(line)), page.consoleLines.join('\n'));
    } finally {
        await page.close();
    }
});

test('without a clock, visits start different animations', { timeout: 60000 }, async () => {
    // As the processor clock seeds a program, the page's start-up time seeds the page; three
    // visits alike would mean a seed that never changes.
    const pictures = [];
    for (let visit = 0; visit < 3; ++visit) {
        const page = await openPage('frames=20&size=200x150');
        try {
            await waitUntilDone(page);
            pictures.push(await readCanvas(page));
        } finally {
            await page.close();
        }
    }
    assert.ok(pictures.some((picture) => compare(picture, pictures[0]).differing > 0),
              'three visits drew the same animation');
});

test('small frames come many to a refresh', { timeout: 60000 }, async () => {
    // Counts the browser's animation frames that the run takes: one frame of 16 x 12 takes a
    // small fraction of a refresh, so each animation frame makes many of them.
    const page = await openPage('clock=3&size=16x12&frames=1200', {
        before: () => {
            const request = window.requestAnimationFrame.bind(window);
            window.animationFramesRun = 0;
            window.requestAnimationFrame = (callback) => request((time) => {
                ++window.animationFramesRun;
                callback(time);
            });
        },
    });
    try {
        await waitUntilDone(page, 30000);
        const animationFrames = await page.evaluate(() => window.animationFramesRun);
        assert.ok(animationFrames > 0 && animationFrames <= 300,
                  `1200 frames took ${animationFrames} animation frames`);
    } finally {
        await page.close();
    }
});

test('a screenshot shows the canvas 1:1 at the top-left of a plain page', { timeout: 60000 }, async () => {
    const page = await openPage('clock=1234&frames=5', { width: 1000, height: 1000 });
    try {
        await waitUntilDone(page);
        const canvas = await readCanvas(page);
        const { png, image: shot } = await screenshot(page);
        writeFileSync(join(outDir, 'page.png'), png);
        assert.deepEqual([shot.width, shot.height], [1000, 1000]);
        const { differing, first } = compare(shot, canvas, { right: 892, bottom: 866 });
        assert.equal(differing, 0, `first difference: ${JSON.stringify(first)}`);
        assert.ok(litPixels(canvas, { left: 0, top: 0, right: 892, bottom: 866 }) > 1000, 'the canvas is dark');
        // Beyond the canvas is the page's own plain background, black.
        for (const [x, y] of [[892, 0], [999, 999], [0, 866], [500, 900]]) {
            const i = (y * shot.width + x) * 4;
            assert.deepEqual([...shot.rgba.subarray(i, i + 3)], [0, 0, 0], `at ${x},${y}`);
        }
    } finally {
        await page.close();
    }
});

describe('a malformed address is refused on the page and in the console, and nothing starts', () => {
    const bad = [
        { query: 'size=0x5', says: "bad size '0x5': width and height must be 1..1000" },
        { query: 'clock=1&press=1,2', says: "bad press '1,2': expected X,Y@F" },
        { query: 'frames=3&press=1,2@5', says: "bad press '1,2@5': frame out of range (0..2)" },
        { query: 'frames=many', says: "bad frames 'many': expected a whole number" },
        { query: 'clock=1&fps=0', says: "bad fps '0': must be 1..1000" },
    ];
    for (const { query, says } of bad) {
        test(query, { timeout: 30000 }, async () => {
            const page = await openPage(query);
            try {
                const message = await waitUntil(() => page.evaluate(() => {
                    const line = document.getElementById('message');
                    return line.hidden ? '' : line.textContent;
                }), () => 'no message on the page');
                assert.ok(message.includes(says) && message.includes('did not start'), message);
                assert.ok(page.consoleLines.some((line) => line.includes(says)), page.consoleLines.join('\n'));
                // The program refuses while it creates its window, in the task that shows the
                // message; had it gone on, it would have shown the canvas in that task too, and
                // its loop would run in the animation frames that follow.
                await page.evaluate(() => new Promise((resolve) =>
                    requestAnimationFrame(() => requestAnimationFrame(resolve))));
                const [canvasHidden, canvasHeight, messageTop] = await page.evaluate(() => [
                    document.getElementById('canvas').hidden,
                    document.getElementById('canvas').getBoundingClientRect().height,
                    document.getElementById('message').getBoundingClientRect().top]);
                // No canvas takes up the page: the message is at its top.
                assert.deepEqual([canvasHidden, canvasHeight, messageTop], [true, 0, 0]);
                assert.equal(await page.title(), 'Ostrand Fractal Test');
                assert.ok(!page.consoleLines.some((line) => line.includes('stopped after')), page.consoleLines.join('\n'));
            } finally {
                await page.close();
            }
        });
    }

    test('a parameter the page does not know is only mentioned', { timeout: 30000 }, async () => {
        const page = await openPage('utm_source=mail&clock=1&frames=2');
        try {
            await waitUntilDone(page);
            assert.ok(page.consoleLines.some((line) => line.includes("ignoring 'utm_source'")), page.consoleLines.join('\n'));
        } finally {
            await page.close();
        }
    });
});

// The contrast ratio of two CSS colours ('rgb(r, g, b)'), as the web's accessibility
// guidelines define it: 1 for the same colour, 21 for black on white.
function contrast(a, b) {
    const luminance = (color) => {
        const [r, g, b] = color.match(/[\d.]+/g).slice(0, 3).map((v) => {
            const c = Number(v) / 255;
            return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
}

test('on the black page the message line and the full-screen button stay readable', { timeout: 30000 }, async () => {
    // A refused address shows the message line; the button is shown where a run starts.
    for (const query of ['frames=many', 'clock=5']) {
        const page = await openPage(query);
        try {
            await page.waitForSelector(query === 'clock=5' ? '#fullscreen:not([hidden])' : '#message:not([hidden])');
            const colours = await page.evaluate(() => {
                const style = (id) => getComputedStyle(document.getElementById(id));
                return { page: getComputedStyle(document.body).backgroundColor, message: style('message').color,
                         messageBackground: style('message').backgroundColor, button: style('fullscreen').color,
                         buttonBackground: style('fullscreen').backgroundColor };
            });
            assert.equal(colours.page, 'rgb(0, 0, 0)');
            // The message line has no background of its own: the page's shows through.
            assert.equal(colours.messageBackground, 'rgba(0, 0, 0, 0)');
            assert.ok(contrast(colours.message, colours.page) >= 7, JSON.stringify(colours));
            assert.ok(contrast(colours.button, colours.buttonBackground) >= 7, JSON.stringify(colours));
        } finally {
            await page.close();
        }
    }
});

describe('the page as an app', () => {
    // The manifest as the browser reads it, through the DevTools protocol.
    async function appManifest(page) {
        const session = await page.createCDPSession();
        try {
            return await session.send('Page.getAppManifest', {});
        } finally {
            await session.detach();
        }
    }

    test('the manifest reads without errors, with the program\'s name, black colours and icons of its own frame',
         { timeout: 60000 }, async () => {
        const page = await openPage('clock=5');
        try {
            const { url, errors, data } = await appManifest(page);
            assert.equal(url, `${server.base}/ostrand.webmanifest`);
            assert.deepEqual(errors, []);
            const manifest = JSON.parse(data);
            assert.equal(manifest.name, 'Ostrand');
            assert.equal(new URL(manifest.start_url, url).href, `${server.base}/ostrand.html`);
            assert.equal(manifest.display, 'standalone');
            assert.equal(manifest.background_color, '#000000');
            assert.equal(manifest.theme_color, '#000000');
            assert.equal(await page.$eval('meta[name="theme-color"]', (meta) => meta.content), '#000000');
            // Each icon is the frame the desktop icon shows, drawn at its size by the capture tool.
            assert.deepEqual(manifest.icons.map((icon) => icon.sizes).sort(), ['192x192', '512x512']);
            for (const icon of manifest.icons) {
                const side = Number(icon.sizes.split('x')[0]);
                const response = await fetch(new URL(icon.src, url));
                assert.equal(response.status, 200, icon.src);
                const served = decodePng(Buffer.from(await response.arrayBuffer()));
                const drawn = captureRun(`clock=1&frames=60&size=${side}x${side}`, `icon-${side}`);
                assert.deepEqual([served.width, served.height], [side, side]);
                const { differing, first } = compare(served, drawn);
                assert.equal(differing, 0, `${icon.src}: first difference ${JSON.stringify(first)}`);
                assert.ok(litPixels(served, { left: 0, top: 0, right: side, bottom: side }) > side * side / 50,
                          `${icon.src} is (nearly) black`);
            }
        } finally {
            await page.close();
        }
    });

    test('chromium finds nothing that keeps it from installing the page', { timeout: 60000 }, async () => {
        const page = await openPage('clock=5');
        try {
            await page.evaluate(() => navigator.serviceWorker.ready);
            const session = await page.createCDPSession();
            const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
            await session.detach();
            assert.deepEqual(installabilityErrors, []);
        } finally {
            await page.close();
        }
    });

    // The page, served from a folder of its own on a server of its own (an origin of its own,
    // so its service worker and caches are its alone), visited once, until its service worker
    // has taken it over. Returns { page, site, folder }.
    async function visitOwnCopy(query) {
        const folder = mkdtempSync(join(tmpdir(), 'ostrand-web-app-'));
        cpSync(webDir, folder, { recursive: true, filter: (source) => !source.includes('CMakeFiles') });
        const site = await serveDirectory(folder);
        const page = await openTab(chromium.browser, `${site.base}/ostrand.html?${query}`);
        await page.evaluate(() => navigator.serviceWorker.ready);
        await waitUntil(() => page.evaluate(() => navigator.serviceWorker.controller !== null),
                        () => 'the service worker never took the page over');
        return { page, site, folder };
    }

    const cacheNames = (page) => page.evaluate(() => caches.keys());

    test('once loaded, the page opens and animates with the server stopped, whatever its address asks',
         { timeout: 90000 }, async () => {
        const { page, site, folder } = await visitOwnCopy('clock=5');
        try {
            await site.close();
            // Nothing answers any more but what the page keeps.
            await page.goto(`${site.base}/ostrand.html?clock=9&fps=40`, { waitUntil: 'load' });
            const reached = await page.evaluate(() => fetch('not-kept.txt').then(() => true, () => false));
            assert.equal(reached, false, 'the server still answers');
            await page.waitForSelector('#canvas:not([hidden])');
            const first = await readCanvas(page);
            await nextPicture(page, first, 'offline, the picture never changed');
            assert.equal(await page.title(), 'Ostrand Fractal Test');
        } finally {
            await page.close();
            await site.close();
            rmSync(folder, { recursive: true, force: true });
        }
    });

    test('a new build replaces the kept one, named by the version and the files\' hash',
         { timeout: 90000 }, async () => {
        // A run that has ended: a page making frames as fast as it can holds the browser's
        // update back for a long while on a small machine, and the update is what is tested.
        const { page, site, folder } = await visitOwnCopy('clock=5&frames=2');
        try {
            const [before] = await cacheNames(page);
            assert.deepEqual(await cacheNames(page), [before]);
            assert.match(before, /^ostrand-0\.1-[0-9a-f]{16}$/);
            // A build whose page differs: the worker written out again as the build writes it.
            const worker = join(folder, 'ostrand-service-worker.js');
            const files = [...readFileSync(worker, 'utf8').match(/const cachedFiles = \[(.*)\];/)[1]
                .matchAll(/'([^']+)'/g)].map((match) => match[1]);
            const pagePath = join(folder, 'ostrand.html');
            writeFileSync(pagePath, readFileSync(pagePath, 'utf8').replace('</body>', '<!-- rebuilt -->\n</body>'));
            const webSource = fileURLToPath(new URL('../../platform/web/', import.meta.url));
            execFileSync('cmake', [`-DTEMPLATE=${webSource}Q_web_service_worker.js.in`, `-DOUTPUT=${worker}`,
                                   `-DDIRECTORY=${folder}`, '-DNAME=ostrand', '-DVERSION=0.1',
                                   `-DFILES=${files.join(',')}`, '-P', `${webSource}Q_web_service_worker.cmake`]);
            // The browser looks for a new worker (as it does on its own after navigations, at
            // a time of its choosing: here at once); the new one takes over, keeps the new
            // files and drops the old ones, and the page opened again is the new build's.
            await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
            await waitUntil(async () => {
                await page.reload({ waitUntil: 'load' });
                const names = await cacheNames(page);
                return names.length === 1 && names[0] !== before &&
                    (await page.content()).includes('<!-- rebuilt -->');
            }, () => 'the new build never replaced the kept one', 30000, 500);
            const [after] = await cacheNames(page);
            assert.match(after, /^ostrand-0\.1-[0-9a-f]{16}$/);
            // And it is what opens offline.
            await site.close();
            await page.reload({ waitUntil: 'load' });
            assert.ok((await page.content()).includes('<!-- rebuilt -->'));
            await page.waitForSelector('#canvas:not([hidden])');
        } finally {
            await page.close();
            await site.close();
            rmSync(folder, { recursive: true, force: true });
        }
    });
});
