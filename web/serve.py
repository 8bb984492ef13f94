#!/usr/bin/env python3
"""Serves the published browser folder the way a static host would:

  serve.py DIR [PORT]     (PORT 0: any free one; the first line printed is the address)

- the right media types (WebAssembly, scripts, the web app manifest);
- a file's brotli copy beside it (FILE.br, made by web/site.py) to a browser that takes brotli, else
  its gzip copy (FILE.gz) to one that takes gzip, with Content-Encoding and Vary set;
- names that carry a content hash (name.0123456789ab.ext) may be kept for a year unchecked;
  the page and the service worker are checked every time (a new build shows at once).
Only 127.0.0.1 is listened on, and nothing outside DIR is served.
"""
import http.server
import os
import re
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.jpg': 'image/jpeg',
    '.mp3': 'audio/mpeg',
}
HASHED = re.compile(r'\.[0-9a-f]{12}\.[A-Za-z0-9]+$')
# The copies a browser may be sent, best first: (Accept-Encoding token, suffix of the copy).
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted(header):
    """The content codings an Accept-Encoding header allows ("gzip;q=0" refuses gzip)."""
    codings = set()
    for part in header.split(','):
        name, _, params = part.strip().partition(';')
        q = 1.0
        for param in params.split(';'):
            key, _, value = param.strip().partition('=')
            if key.strip().lower() == 'q':
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            codings.add(name.strip().lower())
    return codings


class Handler(http.server.BaseHTTPRequestHandler):
    root = '.'

    def log_message(self, *args):  # quiet: the game's own output matters
        pass

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def answer(self, body):
        path = self.path.split('?', 1)[0].split('#', 1)[0]
        rel = path.lstrip('/') or 'index.html'
        if rel.endswith('/'):
            rel += 'index.html'
        full = os.path.realpath(os.path.join(self.root, rel))
        if not full.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(full):
            self.send_error(404)
            return
        send, encoded = full, None
        takes = accepted(self.headers.get('Accept-Encoding', ''))
        for coding, suffix in ENCODINGS:
            if coding in takes and os.path.isfile(full + suffix):
                send, encoded = full + suffix, coding
                break
        with open(send, 'rb') as f:
            data = f.read()
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(full)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(len(data)))
        self.send_header('Vary', 'Accept-Encoding')
        if encoded:
            self.send_header('Content-Encoding', encoded)
        if HASHED.search(rel):
            self.send_header('Cache-Control', 'public, max-age=31536000, immutable')
        else:
            self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        if body:
            self.wfile.write(data)


def main(argv):
    if not argv:
        sys.stderr.write(__doc__)
        return 2
    Handler.root = argv[0]
    port = int(argv[1]) if len(argv) > 1 else 8080
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler)
    print('http://127.0.0.1:%d/' % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
