// harness.mjs -- what the web tests drive the page with: a static server for build/web on
// 127.0.0.1, Debian's chromium headless through puppeteer-core, and the pictures read back
// (the canvas, screenshots, the capture tool's PNGs through pngjs). Every wait has a deadline.
import { createServer } from 'node:http';
import { mkdtempSync, rmSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

// Every call into the browser answers within this (ms), or fails.
const protocolTimeout = 60000;

// Waits until test() holds, checking every interval ms; throws what() after timeout ms.
export async function waitUntil(test, what, timeout = 20000, interval = 50) {
    const deadline = Date.now() + timeout;
    for (;;) {
        const value = await test();
        if (value) return value;
        if (Date.now() > deadline) throw new Error(`timed out after ${timeout} ms: ${what()}`);
        await sleep(interval);
    }
}

const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
};

// Serves the files of directory (not below it) on 127.0.0.1 at a port the system picks.
// Returns { base, close }.
export async function serveDirectory(directory) {
    const root = normalize(directory + sep);
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        const file = normalize(join(root, path));
        try {
            if (!file.startsWith(root)) throw new Error('outside');
            const body = await readFile(file);
            response.writeHead(200, { 'Content-Type': contentTypes[extname(file)] ?? 'application/octet-stream',
                                      'Cache-Control': 'no-store' });
            response.end(body);
        } catch {
            response.writeHead(404, { 'Content-Type': 'text/plain' });
            response.end('not found');
        }
    });
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', resolve);
    });
    return {
        base: `http://127.0.0.1:${server.address().port}`,
        close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
    };
}

// Starts Debian's chromium headless with a fresh profile that close() removes again.
// Returns { browser, close }.
export async function launchBrowser() {
    const profile = mkdtempSync(join(tmpdir(), 'ostrand-chromium-'));
    const args = [
        '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--force-color-profile=srgb',
    ];
    // Chromium's sandbox refuses to run as root.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    let browser;
    try {
        browser = await puppeteer.launch({
            executablePath: process.env.OSTRAND_CHROMIUM || '/usr/bin/chromium',
            headless: true,
            userDataDir: profile,
            args,
            timeout: 30000,
            protocolTimeout,
        });
    } catch (error) {
        rmSync(profile, { recursive: true, force: true });
        throw error;
    }
    // Also when the tests end early (a failure, a timeout's signal, which puppeteer answers by
    // closing the browser).
    const removeProfile = () => rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    process.once('exit', removeProfile);
    const close = async () => {
        // A browser that will not close in time is killed: nothing outlives the tests.
        const closed = browser.close().then(() => true, () => false);
        if (!(await Promise.race([closed, sleep(10000).then(() => false)])))
            browser.process()?.kill('SIGKILL');
        // Chromium's helper processes may still be writing there for a moment after it exits.
        removeProfile();
        process.off('exit', removeProfile);
    };
    return { browser, close };
}

// Opens url in a new tab of browser with a viewport of width x height CSS pixels; phone:
// a touch screen and a mobile viewport. page.consoleLines records what the page says.
// before, if given, is run in every document of the tab before its own scripts.
export async function openPage(browser, url, { width = 1000, height = 1000, scale = 1, phone = false,
                                                before = null } = {}) {
    const page = await browser.newPage();
    page.setDefaultTimeout(30000);
    page.consoleLines = [];
    page.on('console', (message) => page.consoleLines.push(message.text()));
    page.on('pageerror', (error) => page.consoleLines.push(`exception: ${error.message}`));
    await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: phone, hasTouch: phone });
    if (before) await page.evaluateOnNewDocument(before);
    await page.goto(url, { waitUntil: 'load', timeout: 30000 });
    return page;
}

// Waits until the page says the run it was asked for is over.
export async function waitUntilDone(page, timeout = 60000) {
    await waitUntil(async () => (await page.title()).endsWith(' (done)'),
                    () => `the page never finished; console:\n${page.consoleLines.join('\n')}`, timeout, 100);
}

// The canvas's pixels: { width, height, rgba } with four bytes a pixel.
export async function readCanvas(page) {
    const { width, height, base64 } = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let text = '';
        for (let at = 0; at < data.length; at += 0x8000)
            text += String.fromCharCode.apply(null, data.subarray(at, at + 0x8000));
        return { width: canvas.width, height: canvas.height, base64: btoa(text) };
    });
    return { width, height, rgba: Buffer.from(base64, 'base64') };
}

// The canvas's box on the page (CSS pixels) and its size in pixels.
export function canvasBox(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const box = canvas.getBoundingClientRect();
        return { left: box.left, top: box.top, width: box.width, height: box.height,
                 pixelWidth: canvas.width, pixelHeight: canvas.height };
    });
}

// A PNG file (8-bit RGB or RGBA) as { width, height, rgba }.
export function decodePng(file) {
    const png = PNG.sync.read(file);
    return { width: png.width, height: png.height, rgba: png.data };
}

// A screenshot of the page's viewport, decoded; the PNG itself too.
export async function screenshot(page) {
    const png = Buffer.from(await page.screenshot({ type: 'png' }));
    return { png, image: decodePng(png) };
}
