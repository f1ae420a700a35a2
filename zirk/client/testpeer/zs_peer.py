#!/usr/bin/env python3
"""A loopback stand-in for the model server, for the client libraries' tests.

It speaks the wire protocol from its description alone: integer tokens are
decimal text followed by one space, chunks are raw bytes whose length went
before as a token, a file is -906, its size and its bytes. The server opens a
connection with its version token; the client answers with the length of its
identity and the identity's bytes. Messages: -901 integer, -905 text,
-906 file, -900 end of a reply; the client's goodbye is -999.

The peer listens on 127.0.0.1 (port 0 unless --port is given), prints
"port N" on standard output, then one line for each thing it sees or does
(the records below), and "done" when its role has ended.

    zs_peer.py [--role script|nameservice|modelserver] [--timeout SECONDS] [--port N]
               [--objstream PATH] [--keep FOLDER] < script

Roles. "script" runs the script on standard input, one step a line, against
the connections it accepts; "nameservice" (below) answers the name service's
commands; "modelserver" (ModelServerRole) is a model server with its name
service and one listener per server, for the access library. Roles are
classes in ROLES; they share Wire, which holds the byte-level protocol and the
fault injection (split or coalesced writes).

Script steps:
    handshake [V]            send the version token V (5), then read-identity
    mode whole|split|coalesce
                             whole: each send step is one write; split: every
                             byte is written alone, with a short pause;
                             coalesce: writes are held back until the next
                             read, sleep, close or the end
    send int T...            each T (any text, say "12" or "abc") and one space
    send raw HEX             bytes as they stand
    send fill HEXBYTE N      N copies of one byte
    send msg-int N           -901 N
    send msg-text TEXT       -905, length, the rest of the line after one space
    send msg-text-hex HEX    -905, length, the bytes
    send msg-file N [SEED]   -906, N, N pattern bytes
    send file-body N [SEED]  N, N pattern bytes (the body that follows -906)
    send pattern N [SEED]    N pattern bytes alone
    send end                 -900
    read-int                 one token from the client
    read-identity            the identity's length token and bytes
    read-msg                 one message from the client
    read-bytes N             N raw bytes
    read-all                 messages until the client closes
    sleep MS
    close                    close the connection (orderly)
    reset                    close the connection with a reset
    accept                   close the current connection, take the next one
                             (after a close, or after the client has gone,
                             the steps up to the next accept are skipped)

Role "nameservice" is a name service with a table of servers, set up by the
script on standard input:
    server HOST PORT NAME    a server in the table: its composite name (the
                             rest of the line; its third '|' field is the
                             UUID) and where it runs
    servers N [TYPE]         N made-up servers "Firma~Avd~S<i>|TYPE|uuid-<i>|
                             127.0.0.1|1" (TYPE ARCHIVE when left out), at
                             127.0.0.1 port 20000 + i
    unknown-code N           the answer for a UUID not in the table (999)
    pid N                    the process id it gives (its own by default)
    version N                the communication version it announces (5)
    connections N            connections served one after the other (1)
    mode whole|split|coalesce
                             how replies are written
    on CMD[:I] STEP [; STEP]...
                             the reply to message I of command CMD (0 is the
                             command itself; the last one when I is left out)
                             is these steps instead of the table's answer or
                             the end message: the send steps above, sleep MS,
                             mode, close, reset, and stall (no answer; reads
                             until the client goes)
It answers the commands 100 (name, machine, port: the server is added),
200 (name: removed), 300 (UUID: host and port, or the code alone), 400 (the
number of servers, then their names), 500 (stops after its reply), 600 and
700 (the process id). Each message of a command before its last is answered
with the end message alone. It records every message it reads, as the script
role does, and "stopped" after command 500.

Pattern byte i of a seed s is (i + s) % 251, so that a block moved by a
multiple of 64 KiB shows.

Records:
    int V, identity HEX, msg-int V, msg-text HEX, msg-file N CRC32HEX,
    bytes HEX, goodbye, eof, reset, bad-token HEX, send-failed, accepted,
    error TEXT, timeout, done
"""

import argparse
import os
import re
import selectors
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

_out_lock = threading.Lock()


def record(line):
    with _out_lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def pattern(size, seed=0):
    base = bytes((i + seed) % 251 for i in range(251))
    reps = size // 251 + 1
    return (base * reps)[:size]


def read_settings(lines, setup):
    """Hands each setting line (not empty, not a # comment) to setup; a line it
    cannot take is recorded as an error."""
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if not stripped or stripped.startswith("#"):
            continue
        try:
            setup(stripped)
        except (ValueError, IndexError, KeyError) as e:
            record("error line %d: %s" % (number, e))


class BadToken(Exception):
    def __init__(self, raw):
        super().__init__(raw.hex())
        self.raw = raw


class PeerClosed(Exception):
    """The client closed the connection (orderly or with a reset)."""

    def __init__(self, how):
        super().__init__(how)
        self.how = how


class Wire:
    """The byte-level protocol over one connection, with fault injection."""

    SPLIT_PAUSE = 0.002
    MAX_TOKEN = 64

    def __init__(self, sock):
        self.sock = sock
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.buf = bytearray()
        self.mode = "whole"
        self.pending = bytearray()
        self.send_failed = False

    # -- writing
    def send(self, data):
        if self.mode == "coalesce":
            self.pending += data
        elif self.mode == "split":
            for b in data:
                self._write(bytes([b]))
                time.sleep(self.SPLIT_PAUSE)
        else:
            self._write(data)

    def _write(self, data):
        if self.send_failed or not data:
            return
        try:
            self.sock.sendall(data)
        except OSError:
            self.send_failed = True
            record("send-failed")

    def flush(self):
        if self.pending:
            data, self.pending = bytes(self.pending), bytearray()
            self._write(data)

    def token(self, text):
        self.send(str(text).encode("latin-1") + b" ")

    # -- reading
    def _fill(self):
        self.flush()
        try:
            chunk = self.sock.recv(65536)
        except ConnectionResetError:
            raise PeerClosed("reset")
        if not chunk:
            raise PeerClosed("eof")
        self.buf += chunk

    def read_token(self):
        """One token: digits with an optional minus, ended by exactly one space."""
        while b" " not in self.buf[: self.MAX_TOKEN + 1]:
            if len(self.buf) > self.MAX_TOKEN:
                raw = bytes(self.buf[: self.MAX_TOKEN])
                del self.buf[: self.MAX_TOKEN]
                raise BadToken(raw)
            self._fill()
        end = self.buf.index(b" ")
        raw = bytes(self.buf[:end])
        del self.buf[: end + 1]
        text = raw.decode("latin-1")
        digits = text[1:] if text.startswith("-") else text
        if not digits or not digits.isdigit() or not digits.isascii():
            raise BadToken(raw)
        return int(text)

    def read_exact(self, n):
        while len(self.buf) < n:
            self._fill()
        data = bytes(self.buf[:n])
        del self.buf[:n]
        return data

    def read_message(self):
        """Reads one thing the client sends and returns its record."""
        kind = self.read_token()
        if kind == -901:
            return "msg-int %d" % self.read_token()
        if kind == -905:
            n = self.read_token()
            return "msg-text " + self.read_exact(max(n, 0)).hex()
        if kind == -906:
            n = self.read_token()
            data = self.read_exact(max(n, 0))
            return "msg-file %d %08x" % (n, zlib.crc32(data) & 0xFFFFFFFF)
        if kind == -999:
            return "goodbye"
        return "int %d" % kind

    def close(self, reset=False):
        self.flush()
        if reset:
            self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.sock.close()


class ScriptRole:
    """Runs script steps against the connections it accepts, one after the other."""

    def __init__(self, listener, lines):
        self.listener = listener
        self.lines = lines
        self.wire = None
        # After the client has gone, steps up to the next accept are skipped.
        self.gone = False

    def connection(self):
        if self.wire is None:
            sock, _ = self.listener.accept()
            self.wire = Wire(sock)
            record("accepted")
        return self.wire

    def run(self):
        for number, line in enumerate(self.lines, 1):
            stripped = line.strip()
            if not stripped or stripped.startswith("#"):
                continue
            if self.gone and stripped.split()[0] != "accept":
                continue
            try:
                self.step(line)
            except PeerClosed as closed:
                record(closed.how)
                self.drop()
                self.gone = True
            except BadToken as bad:
                record("bad-token " + bad.raw.hex())
            except (ValueError, IndexError) as e:
                record("error line %d: %s" % (number, e))
                break
        self.drop()

    def drop(self):
        if self.wire is not None:
            self.wire.close()
            self.wire = None

    def step(self, line):
        words = line.split()
        op, args = words[0], words[1:]
        if op == "accept":
            self.drop()
            self.gone = False
            self.connection()
            return
        wire = self.connection()
        if op == "handshake":
            wire.token(args[0] if args else 5)
            record(self.read_identity(wire))
        elif op == "mode":
            if args[0] not in ("whole", "split", "coalesce"):
                raise ValueError("unknown mode " + args[0])
            wire.flush()
            wire.mode = args[0]
        elif op == "send":
            self.send(wire, line, args)
        elif op == "read-int":
            record("int %d" % wire.read_token())
        elif op == "read-identity":
            record(self.read_identity(wire))
        elif op == "read-msg":
            record(wire.read_message())
        elif op == "read-bytes":
            record("bytes " + wire.read_exact(int(args[0])).hex())
        elif op == "read-all":
            self.read_all(wire)
        elif op == "sleep":
            wire.flush()
            time.sleep(int(args[0]) / 1000.0)
        elif op == "close":
            self.drop()
            self.gone = True
        elif op == "reset":
            self.wire.close(reset=True)
            self.wire = None
            self.gone = True
        else:
            raise ValueError("unknown step " + op)

    @staticmethod
    def read_identity(wire):
        n = wire.read_token()
        return "identity " + wire.read_exact(max(n, 0)).hex()

    @staticmethod
    def read_all(wire):
        while True:
            try:
                record(wire.read_message())
            except BadToken as bad:
                record("bad-token " + bad.raw.hex())

    @staticmethod
    def send(wire, line, args):
        what, rest = args[0], args[1:]

        def seed():
            return int(rest[1]) if len(rest) > 1 else 0

        if what == "int":
            for t in rest:
                wire.token(t)
        elif what == "raw":
            wire.send(bytes.fromhex("".join(rest)))
        elif what == "fill":
            wire.send(bytes.fromhex(rest[0]) * int(rest[1]))
        elif what == "msg-int":
            wire.token(-901)
            wire.token(int(rest[0]))
        elif what in ("msg-text", "msg-text-hex"):
            if what == "msg-text":
                # Everything after "msg-text " is the text, blanks included.
                start = line.index("msg-text") + len("msg-text")
                text = line[start + 1 :].rstrip("\n").encode("latin-1")
            else:
                text = bytes.fromhex("".join(rest))
            wire.token(-905)
            wire.token(len(text))
            wire.send(text)
        elif what == "msg-file":
            wire.token(-906)
            wire.token(int(rest[0]))
            wire.send(pattern(int(rest[0]), seed()))
        elif what == "file-body":
            wire.token(int(rest[0]))
            wire.send(pattern(int(rest[0]), seed()))
        elif what == "pattern":
            wire.send(pattern(int(rest[0]), seed()))
        elif what == "end":
            wire.token(-900)
        else:
            raise ValueError("unknown send " + what)


class ConnectionEnded(Exception):
    """The peer itself closed the connection."""


class NameServiceRole:
    """A name service that answers from a table of servers."""

    # Messages that follow each command.
    ARGUMENTS = {100: 3, 200: 1, 300: 1, 400: 0, 500: 0, 600: 0, 700: 0}

    def __init__(self, listener, lines):
        self.listener = listener
        self.servers = []  # [name bytes, host bytes, port], in the order added
        self.unknown_code = 999
        self.pid = os.getpid()
        self.version = 5
        self.connections = 1
        self.mode = "whole"
        self.overrides = {}
        self.stopped = False
        # Quiet: only lookups (ns-lookup UUID) and lists (ns-list) are recorded.
        self.quiet = False
        read_settings(lines, self.setup)

    def setup(self, line):
        words = line.split()
        op, args = words[0], words[1:]
        if op == "server":
            name = line.split(None, 3)[3]
            self.servers.append([name.encode("latin-1"), args[0].encode("latin-1"), int(args[1])])
        elif op == "servers":
            kind = args[1] if len(args) > 1 else "ARCHIVE"
            for i in range(int(args[0])):
                name = "Firma~Avd~S%d|%s|uuid-%d|127.0.0.1|1" % (i, kind, i)
                self.servers.append([name.encode("latin-1"), b"127.0.0.1", 20000 + i])
        elif op == "unknown-code":
            self.unknown_code = int(args[0])
        elif op == "pid":
            self.pid = int(args[0])
        elif op == "version":
            self.version = int(args[0])
        elif op == "connections":
            self.connections = int(args[0])
        elif op == "mode":
            if args[0] not in ("whole", "split", "coalesce"):
                raise ValueError("unknown mode " + args[0])
            self.mode = args[0]
        elif op == "on":
            command, _, index = args[0].partition(":")
            command = int(command)
            index = int(index) if index else self.ARGUMENTS[command]
            steps = line.split(None, 2)[2]
            self.overrides[(command, index)] = [s.strip() for s in steps.split(";") if s.strip()]
        else:
            raise ValueError("unknown setting " + op)

    def run(self):
        for _ in range(self.connections):
            if self.stopped:
                break
            sock, _ = self.listener.accept()
            record("accepted")
            wire = Wire(sock)
            try:
                self.serve(wire)
            except PeerClosed as closed:
                record(closed.how)
            except BadToken as bad:
                record("bad-token " + bad.raw.hex())
            except ConnectionEnded:
                pass
            wire.close()

    def read(self, wire):
        """One message: its record, recorded, and its value (int or bytes)."""
        rec = wire.read_message()
        if not self.quiet:
            record(rec)
        kind, _, rest = rec.partition(" ")
        if kind == "msg-int":
            return rec, int(rest)
        if kind == "msg-text":
            return rec, bytes.fromhex(rest)
        return rec, None

    def serve(self, wire):
        wire.token(self.version)
        if self.version != 5:
            while True:
                self.read(wire)
        identity = ScriptRole.read_identity(wire)
        if not self.quiet:
            record(identity)
        wire.mode = self.mode
        command, arguments = None, []
        while True:
            rec, value = self.read(wire)
            if command is None:
                if rec.startswith("msg-int ") and value in self.ARGUMENTS:
                    command, arguments = value, []
                else:
                    if rec != "goodbye":
                        wire.token(-900)
                    continue
            else:
                arguments.append(value)
            index = len(arguments)
            if index < self.ARGUMENTS[command]:
                if (command, index) in self.overrides:
                    self.scripted(wire, self.overrides[(command, index)])
                else:
                    wire.token(-900)
                continue
            done, command = command, None
            if (done, index) in self.overrides:
                self.scripted(wire, self.overrides[(done, index)])
            else:
                self.answer(wire, done, arguments)
            if done == 500:
                wire.flush()
                record("stopped")
                self.stopped = True
                raise ConnectionEnded()

    def scripted(self, wire, steps):
        for step in steps:
            words = step.split()
            op, args = words[0], words[1:]
            if op == "send":
                ScriptRole.send(wire, step, args)
            elif op == "sleep":
                wire.flush()
                time.sleep(int(args[0]) / 1000.0)
            elif op == "mode":
                wire.flush()
                wire.mode = args[0]
            elif op == "close":
                raise ConnectionEnded()
            elif op == "reset":
                wire.close(reset=True)
                raise ConnectionEnded()
            elif op == "stall":
                wire.flush()
                while True:
                    self.read(wire)
            else:
                raise ValueError("unknown step " + op)

    def find(self, key):
        for entry in self.servers:
            fields = entry[0].split(b"|")
            if entry[0] == key or (len(fields) > 2 and fields[2] == key):
                return entry
        return None

    def text(self, wire, data):
        wire.token(-905)
        wire.token(len(data))
        wire.send(data)

    def answer(self, wire, command, arguments):
        if command == 100:
            name, machine, port = arguments
            entry = self.find(name)
            if entry is None:
                self.servers.append([name, machine, port])
            else:
                entry[1], entry[2] = machine, port
        elif command == 200:
            entry = self.find(arguments[0])
            if entry is not None:
                self.servers.remove(entry)
        elif command == 300:
            if self.quiet:
                key = arguments[0]
                record("ns-lookup " + (key.decode("latin-1") if isinstance(key, bytes) else str(key)))
            entry = self.find(arguments[0]) if isinstance(arguments[0], bytes) else None
            if entry is None:
                wire.token(-901)
                wire.token(self.unknown_code)
            else:
                self.text(wire, entry[1])
                wire.token(-901)
                wire.token(entry[2])
        elif command == 400:
            if self.quiet:
                record("ns-list")
            wire.token(-901)
            wire.token(len(self.servers))
            for entry in self.servers:
                self.text(wire, entry[0])
        elif command == 700:
            wire.token(-901)
            wire.token(self.pid)
        wire.token(-900)


# --------------------------------------------------------------- model server


def descramble(form):
    """The plain text of a scrambled form (rule in ZqCryptString.h)."""
    if len(form) < 5 or form[0] != 1:
        raise ValueError("not a scrambled form")
    key = [(form[1 + i] + 0x4D) & 0xFF for i in range(4)]
    out = bytearray()
    pos, decoded = 5, 0
    while pos < len(form):
        b = form[pos]
        if b in (1, 2):
            pos += 1
            if pos >= len(form):
                raise ValueError("escape at the end")
            value = (form[pos] * 2 - (1 if b == 2 else 0)) & 0xFF
        else:
            value = (key[decoded % 4] - b) & 0xFF
        if pos == 6 and value == 1:
            return b""  # the empty text
        out.append(value)
        decoded += 1
        pos += 1
    return bytes(out)


def parse_logon(line):
    """The fields of a log-on line: "lang;type;levels;user;n;<n bytes>;" and, for
    a server-access ticket, "serverid;portalid;mode;". Returns the four leading
    fields, n, the scrambled secret and the trailing fields (none or three)."""
    fields, pos = [], 0
    for _ in range(5):
        end = line.index(b";", pos)
        fields.append(line[pos:end])
        pos = end + 1
    n = int(fields[4])
    secret = line[pos:pos + n]
    pos += n
    if len(secret) != n or line[pos:pos + 1] != b";":
        raise ValueError("the secret's length does not match")
    rest = line[pos + 1:]
    if rest == b"":
        extra = []
    elif rest.endswith(b";"):
        extra = rest[:-1].split(b";")
    else:
        raise ValueError("no ';' at the end")
    if len(extra) not in (0, 3):
        raise ValueError("%d trailing fields" % len(extra))
    return fields[:4], n, secret, extra


class ObjectStreams:
    """zs_objstream: summaries of uploads, answer files from fixtures."""

    def __init__(self, program, folder):
        self.program = program
        self.folder = folder
        self.count = 0
        self.lock = threading.Lock()
        # One zs_objstream serves every command (its "serve" mode): a start
        # of its own for each costs more than the command.
        self.server = None
        self.server_lock = threading.Lock()

    def _serve(self, args):
        """The command through the serving process: (status, output, error text)."""
        with self.server_lock:
            if self.server is None or self.server.poll() is not None:
                self.server = subprocess.Popen([self.program, "serve"], stdin=subprocess.PIPE,
                                               stdout=subprocess.PIPE)
            try:
                self.server.stdin.write(("\t".join(args) + "\n").encode("utf-8"))
                self.server.stdin.flush()
                head = self.server.stdout.readline().split()
                if len(head) != 3:
                    raise OSError("zs_objstream serve ended")
                status, out_len, err_len = (int(x) for x in head)
                out = self.server.stdout.read(out_len)
                err = self.server.stdout.read(err_len)
                if len(out) != out_len or len(err) != err_len:
                    raise OSError("zs_objstream serve ended")
            except (OSError, ValueError):
                self.server.kill()
                self.server.wait()
                self.server = None
                raise
            return status, out, err

    def _run(self, args):
        if not self.program:
            raise ValueError("no --objstream given")
        if any("\t" in a or "\n" in a for a in args):
            done = subprocess.run([self.program] + args, capture_output=True, timeout=120)
            status, out, err = done.returncode, done.stdout, done.stderr
        else:
            status, out, err = self._serve(args)
        if status != 0:
            raise ValueError("zs_objstream %s: %s" % (args[0], err.decode("utf-8", "replace").strip()))
        return out.decode("latin-1").strip()

    def keep(self, data):
        """Keeps an upload as upload-N in the folder; returns its name."""
        with self.lock:
            self.count += 1
            name = "upload-%d" % self.count
        with open(os.path.join(self.folder, name), "wb") as f:
            f.write(data)
        return name

    def summary(self, kind, name):
        try:
            return self._run(["summary", kind, os.path.join(self.folder, name)])
        except (ValueError, OSError, subprocess.SubprocessError) as e:
            return "unreadable (%s)" % e

    def archive(self, args):
        """An archive command of zs_objstream; its output (errors: "unreadable (...)")."""
        try:
            return self._run(args)
        except (ValueError, OSError, subprocess.SubprocessError) as e:
            record("error archive %s: %s" % (args[0], e))
            return ""

    def write(self, fixture):
        fd, path = tempfile.mkstemp(prefix="answer-", dir=self.folder)
        os.close(fd)
        try:
            self._run(["write", path] + fixture.split())
            with open(path, "rb") as f:
                return f.read()
        finally:
            os.unlink(path)


class ModelServerRole:
    """The model server of the access library's tests: a name service on the
    peer's port and one listener per configured server, each on 127.0.0.1
    port 0; the name service points at them (300) and lists them (400).

    Script (ends with "go"; the peer then serves until its input closes):
        identity TEXT            the client identity it accepts (ZIRKACCESS)
        user NAME SECRET         credentials it accepts (password or access code)
        manager NAME SECRET      credentials it accepts with a manager ticket only
        server LABEL TYPE UUID [version=N] [dead]
                                 a server "Firma~Avd~LABEL|TYPE|UUID|127.0.0.1|NS"
                                 announcing version N (5); a dead one has an
                                 address where nothing listens
        nameservice [version=N] [connections=N] [unknown-code=N]
                                 the name service's version (5), how many
                                 connections it takes before it closes (no
                                 limit), its answer for an unknown uuid (999)
        listed NAME              a composed server name that the name service
                                 lists (400) as well, with nothing behind it
                                 ("{ns}" stands for the name service's port)
        tasks LABEL LIST         the portal's tasks (zs_objstream's task list;
                                 "{archive:L}" stands for the composed name
                                 of server L)
        archives LABEL NAMES [key=K]...
                                 the archives the server hands out (NAMES
                                 joined by ','), each key a lock key of them
        stateful LABEL [drop]    the server keeps a stateful archive (below); with
                                 drop, a link that ends drops its pending edits
        content LABEL [FILE]     the stateful archive holds content: the geodata
                                 of FILE (an object file of zs_objstream's
                                 archive commands) or, without FILE, the example
                                 archive (zs_objstream archive-new); implies
                                 stateful LABEL
        stall LABEL fetch|update [N]
                                 the archive with content answers no fetch (or no
                                 update) of its content: it records "stalled
                                 LABEL 8822" (8823) and reads until the client
                                 goes, as a server that hangs; with N only the
                                 N-th 8823 of the archive (counting every one
                                 from 1) stalls
        lock LABEL KEY USER IDS  the stateful archive holds the lock KEY of USER
                                 on IDS (joined by ','), as one that a fetch of a
                                 server before this one gave
        refuse LABEL N [LEVEL[/CODE]]
                                 the stateful archive refuses its N-th action
                                 sequence (counting every 8823 from 1) with a
                                 conflict of LEVEL (20)
        facts LABEL WORDS        what the server answers a geodata request
                                 with the extent -9003, -9013 or -9015 (the
                                 words of zs_objstream's "result facts")
        answer LABEL WHAT STEP [; STEP]...
                                 the answer to the next request WHAT (logon,
                                 8822, 8823, 8824, 8825) on that server, in
                                 the order given; later requests get the
                                 default answer
    Steps: kind N (-901 N: a reply kind or a result code), file FIXTURE (an
    object file from zs_objstream, or "from PATH": the bytes of a file the
    test wrote), damaged (a file that is no object stream),
    portion FIXTURE (a file, then the client's verdict is read and recorded;
    FIXTURE may be "damaged"), portions K FIXTURE (kind 8922 and K portions;
    "{i}" in the fixture is the portion's number), text T, end (-900), close,
    stall (no answer; reads until the client goes), split / whole (how bytes
    are written), sleep MS. An answer that does not end with end, close or
    stall gets the end message.

    Defaults: a log-on with known credentials is accepted (-900), else refused
    (8822, an error result, -900); 8822 answers a type-registry request with
    the portal's registry, a geodata request with the extents -9010 and -9017
    with the server's archives (when it has any), one with the extent -9011
    with its tasks and one for a persistent id with that task (when it has
    tasks), any other with an empty geodata result; 8823 and 8825 answer an
    empty conflict set, 8824 the server's private archive. Requests before a
    log-on are refused with an error result.

    A stateful archive keeps locks (key: features, owner), pending edits and
    committed edits. Each portion it sends whose fixture is "set IDS key=K..."
    (or a file "from PATH" holding such a set) locks IDS under every key K
    above 0 for the user of the link. Of an action
    sequence (8823, unless an answer is scripted) the edits (Create, Replace,
    Erase) become pending; Unlock(key=K) frees a lock of the link's user (any
    other key: a conflict of level 20, code 33); ExecuteAction(Commit) moves
    the pending edits to the committed ones, ExecuteAction(Rollback) drops
    them. A refused sequence or one with a bad key changes nothing. It records
    "actions LABEL accepted|refused SUMMARY" and, when the peer ends,
    "state archive=LABEL committed=EDITS pending=EDITS locks=KEYS" (edits
    joined by ';', keys ascending by ',').

    An archive with content answers a geodata request (one that no answer
    scripts and that asks for no facts, tasks or archives) with its whole
    content as one portion: every feature locked under a new key (4711 on) for
    the user of the link, a feature that another key holds marked as held by
    that key's user, nothing locked for a read-only request. A replace or
    erase must name features that a key of the sequence, held by the link's
    user, locks (else a conflict of level 20, code 33). A commit applies the
    pending sequences to the content (zs_objstream archive-apply: new
    features get new ids, replaced ones take the old ones' place). It records
    "content LABEL PATH" at the start, "fetch LABEL key=K ids=IDS" for each
    fetch, "applied LABEL LINES" for each commit, and, when the peer ends,
    one "dump LABEL LINE" per feature of the content.

    Records: ns-lookup UUID, ns-list, logon LABEL accepted|refused FIELDS (the
    fields joined by ';', n as sent and the secret as secret-ok or
    secret-wrong), connect LABEL version=N, identity-refused LABEL, upload
    LABEL CODE NAME SUMMARY (the file kept as NAME in --keep), request LABEL
    8824, unauthenticated LABEL CODE, verdict LABEL N V, goodbye LABEL.
    """

    serves_until_eof = True
    REQUESTS_WITH_FILE = {8822: "query", 8823: "actions", 8825: "archive"}

    def __init__(self, listener, lines, args):
        self.ns_listener = listener
        self.identity = b"ZIRKACCESS"
        self.users = {}
        self.managers = {}
        self.listed = []
        self.tasks = {}
        self.archives = {}
        self.servers = []
        self.answers = {}
        self.archive_state = {}
        self.refusals = {}
        self.facts = {}
        self.content_fetches = set()
        self.stalls = set()
        self.updates = {}
        self.ns_version, self.ns_connections, self.unknown_code = 5, None, 999
        self.lock = threading.Lock()
        self.threads = []
        self.stop = threading.Event()
        self.own_folder = None
        folder = args.keep
        if not folder:
            folder = self.own_folder = tempfile.mkdtemp(prefix="zs-modelserver-")
        self.streams = ObjectStreams(args.objstream, folder)
        read_settings(lines, self.setup)
        self.start_contents()
        self.nameservice = NameServiceRole(None, ["version %d" % self.ns_version,
                                                  "unknown-code %d" % self.unknown_code])
        self.nameservice.quiet = True
        ns_port = listener.getsockname()[1]
        for server in self.servers:
            if server["dead"]:
                probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
                probe.bind(("127.0.0.1", 0))
                server["port"] = probe.getsockname()[1]
                probe.close()
            else:
                sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
                sock.bind(("127.0.0.1", 0))
                sock.listen(8)
                server["listener"] = sock
                server["port"] = sock.getsockname()[1]
            name = "Firma~Avd~%s|%s|%s|127.0.0.1|%d" % (server["label"], server["type"], server["uuid"], ns_port)
            self.nameservice.servers.append([name.encode("latin-1"), b"127.0.0.1", server["port"]])
        for name in self.listed:
            name = name.replace("{ns}", str(ns_port))
            self.nameservice.servers.append([name.encode("latin-1"), b"127.0.0.1", 1])

    def setup(self, line):
        words = line.split()
        op, args = words[0], words[1:]
        if op == "identity":
            self.identity = line.split(None, 1)[1].encode("latin-1")
        elif op == "user":
            self.users[args[0].encode("latin-1")] = args[1].encode("latin-1")
        elif op == "manager":
            self.managers[args[0].encode("latin-1")] = args[1].encode("latin-1")
        elif op == "listed":
            self.listed.append(line.split(None, 1)[1])
        elif op == "tasks":
            self.tasks[args[0]] = args[1]
        elif op == "archives":
            self.archives[args[0]] = " ".join(args[1:])
        elif op == "server":
            server = {"label": args[0], "type": args[1], "uuid": args[2], "version": 5, "dead": False,
                      "listener": None, "port": 0}
            for option in args[3:]:
                if option == "dead":
                    server["dead"] = True
                elif option.startswith("version="):
                    server["version"] = int(option[8:])
                else:
                    raise ValueError("unknown server option " + option)
            self.servers.append(server)
        elif op == "nameservice":
            for option in args:
                name, _, value = option.partition("=")
                if name == "version":
                    self.ns_version = int(value)
                elif name == "connections":
                    self.ns_connections = int(value)
                elif name == "unknown-code":
                    self.unknown_code = int(value)
                else:
                    raise ValueError("unknown name-service option " + option)
        elif op == "stateful":
            self.new_archive(args[0], "drop" in args[1:])
        elif op == "content":
            archive = self.archive_state.get(args[0]) or self.new_archive(args[0], True)
            # As a real server: what a link leaves uncommitted is rolled back.
            archive["drop"] = True
            archive["content"] = args[1] if len(args) > 1 else ""
        elif op == "stall":
            if args[1] not in ("fetch", "update"):
                raise ValueError("stall LABEL fetch|update [N]")
            self.stalls.add((args[0], args[1]) if len(args) < 3 else (args[0], args[1], int(args[2])))
        elif op == "lock":
            archive = self.archive_state.get(args[0]) or self.new_archive(args[0], True)
            key = int(args[1])
            archive["locks"][key] = (args[3], args[2])
            archive["next_key"] = max(archive["next_key"], key + 1)
        elif op == "refuse":
            self.refusals[(args[0], int(args[1]))] = args[2] if len(args) > 2 else "20"
        elif op == "facts":
            self.facts[args[0]] = " ".join(args[1:])
        elif op == "answer":
            label, what = args[0], args[1]
            steps = line.split(None, 3)[3] if len(words) > 3 else ""
            self.answers.setdefault((label, what), []).append(
                [s.strip() for s in steps.split(";") if s.strip()])
        else:
            raise ValueError("unknown setting " + op)

    def new_archive(self, label, drop):
        archive = {"drop": drop, "locks": {}, "pending": [], "committed": [], "sequences": 0,
                   "content": None, "uploads": [], "next_key": 4711, "fetches": 0}
        self.archive_state[label] = archive
        return archive

    def start_contents(self):
        """Copies each archive's content into the keep folder, where commits change it."""
        for label, archive in sorted(self.archive_state.items()):
            if archive["content"] is None:
                continue
            path = os.path.join(self.streams.folder, "content-%s.bin" % label)
            if archive["content"]:
                shutil.copyfile(archive["content"], path)
            else:
                self.streams.archive(["archive-new", path])
            archive["content"] = path
            record("content %s %s" % (label, path))

    # -- running

    def run(self):
        acceptor = threading.Thread(target=self.accept_loop, daemon=True)
        acceptor.start()
        sys.stdin.read()  # until the test closes our input
        self.stop.set()
        acceptor.join()
        for thread in list(self.threads):
            thread.join(timeout=2.0)
        with self.lock:
            for label in sorted(self.archive_state):
                archive = self.archive_state[label]
                record("state archive=%s committed=%s pending=%s locks=%s" % (
                    label, ";".join(archive["committed"]), ";".join(archive["pending"]),
                    ",".join(str(k) for k in sorted(archive["locks"]))))
                if archive["content"]:
                    for line in self.streams.archive(["archive-dump", archive["content"]]).splitlines():
                        record("dump %s %s" % (label, line))
        if self.own_folder:
            shutil.rmtree(self.own_folder, ignore_errors=True)

    def accept_loop(self):
        selector = selectors.DefaultSelector()
        selector.register(self.ns_listener, selectors.EVENT_READ, None)
        for server in self.servers:
            if server["listener"] is not None:
                selector.register(server["listener"], selectors.EVENT_READ, server)
        ns_taken = 0
        while not self.stop.is_set():
            for key, _ in selector.select(timeout=0.1):
                sock, _ = key.fileobj.accept()
                server = key.data
                if server is None:
                    ns_taken += 1
                    target = self.serve_nameservice
                    if self.ns_connections is not None and ns_taken >= self.ns_connections:
                        selector.unregister(self.ns_listener)
                        self.ns_listener.close()
                else:
                    target = self.serve_server
                thread = threading.Thread(target=target, args=(sock, server), daemon=True)
                self.threads.append(thread)
                thread.start()
        for server in self.servers:
            if server["listener"] is not None:
                server["listener"].close()

    def serve_nameservice(self, sock, _):
        wire = Wire(sock)
        try:
            self.nameservice.serve(wire)
        except (PeerClosed, BadToken, ConnectionEnded, OSError):
            pass
        wire.close()

    def next_answer(self, label, what):
        with self.lock:
            queue = self.answers.get((label, what))
            return queue.pop(0) if queue else None

    def serve_server(self, sock, server):
        wire = Wire(sock)
        label = server["label"]
        try:
            wire.token(server["version"])
            if server["version"] != 5:
                record("connect %s version=%d" % (label, server["version"]))
                while True:
                    wire.read_message()
            n = wire.read_token()
            form = wire.read_exact(max(n, 0))
            try:
                identity = descramble(form)
            except ValueError:
                identity = None
            if identity != self.identity:
                record("identity-refused " + label)
                return
            state = {"logged": False, "user": "", "label": label}
            while True:
                kind = wire.read_token()
                if kind == -905:
                    line = wire.read_exact(max(wire.read_token(), 0))
                    self.logon(server, wire, line, state)
                elif kind == -901:
                    self.request(server, wire, wire.read_token(), state)
                elif kind == -999:
                    record("goodbye " + label)
                    self.link_ended(label)
                    return
                else:
                    wire.token(-900)
        except (PeerClosed, ConnectionEnded, OSError):
            self.link_ended(label)
        except BadToken as bad:
            record("bad-token %s %s" % (label, bad.raw.hex()))
        except (ValueError, IndexError) as e:
            record("error %s: %s" % (label, e))
        finally:
            wire.close()

    def logon(self, server, wire, line, state):
        label = server["label"]
        try:
            fields, n, scrambled, extra = parse_logon(line)
            secret = descramble(scrambled)
        except ValueError as e:
            record("logon %s malformed (%s)" % (label, e))
            self.run_steps(server, wire, ["kind 8822", "file result error Unreadable_log-on"])
            return
        ok = self.users.get(fields[3]) == secret or (
            fields[1] == b"ManagerTicket" and self.managers.get(fields[3]) == secret)
        shown = [f.decode("latin-1") for f in fields] + [str(n), "secret-ok" if ok else "secret-wrong"]
        shown += [f.decode("latin-1") for f in extra]
        record("logon %s %s %s" % (label, "accepted" if ok else "refused", ";".join(shown)))
        state["logged"] = ok
        state["user"] = fields[3].decode("latin-1") if ok else ""
        steps = self.next_answer(label, "logon")
        if steps is None:
            steps = ["end"] if ok else ["kind 8822", "file result error Wrong_user_name_or_password"]
        self.run_steps(server, wire, steps)

    def request(self, server, wire, code, state):
        label = server["label"]
        name = ""
        if code in self.REQUESTS_WITH_FILE:
            wire.token(-900)  # the reply to the request code
            if wire.read_token() != -906:
                record("upload %s %d missing" % (label, code))
                wire.token(-900)
                return
            data = wire.read_exact(max(wire.read_token(), 0))
            name = self.streams.keep(data)
            summary = self.streams.summary(self.REQUESTS_WITH_FILE[code], name)
            record("upload %s %d %s %s" % (label, code, name, summary))
        elif code == 8824:
            summary = ""
            record("request %s 8824" % label)
        else:
            wire.token(-900)
            return
        if not state["logged"]:
            record("unauthenticated %s %d" % (label, code))
            self.run_steps(server, wire, ["kind 8822", "file result error Not_logged_on"])
            return
        steps = self.next_answer(label, str(code))
        if code == 8823:
            with self.lock:
                self.updates[label] = self.updates.get(label, 0) + 1
                number = self.updates[label]
        if steps is None and code == 8823 and ((label, "update") in self.stalls or
                                               (label, "update", number) in self.stalls):
            record("stalled %s 8823" % label)
            steps = ["stall"]
        if steps is None and code == 8823 and label in self.archive_state:
            upload = os.path.join(self.streams.folder, name)
            steps = ["kind 8822", "file " + self.apply_actions(label, state, summary, upload)]
        if steps is None and code == 8822:
            steps = self.content_answer(label, state, summary)
        if steps is None:
            steps = {8822: ["kind 8822", "file " + self.query_answer(label, summary)],
                     8823: ["kind 8822", "file conflicts"],
                     8824: ["kind 8824", "file archive " + label],
                     8825: ["kind 8822", "file conflicts"]}[code]
        self.run_steps(server, wire, steps, state)

    # -- stateful archives

    def link_ended(self, label):
        with self.lock:
            archive = self.archive_state.get(label)
            if archive is not None and archive["drop"] and archive["pending"]:
                record("dropped %s %s" % (label, ";".join(archive["pending"])))
                archive["pending"] = []
                archive["uploads"] = []

    def lock_portion(self, label, state, fixture):
        """Locks the features of a portion "set IDS key=K..." (or of a file
        sent "from PATH") under its keys."""
        if fixture.startswith("from ") and fixture[5:] in self.content_fetches:
            return  # locked when the fetch was made
        if fixture.startswith("from ") and label in self.archive_state:
            found = re.match(r"GeodataSet ids=(\S*) keys=(\S*)", self.streams.summary("geodata", fixture[5:]))
            if not found:
                return
            fixture = "set %s %s" % (found.group(1) or "-",
                                     " ".join("key=" + k for k in found.group(2).split(",") if k))
        words = fixture.split()
        if len(words) < 2 or words[0] != "set":
            return
        with self.lock:
            archive = self.archive_state.get(label)
            if archive is None:
                return
            for word in words[2:]:
                if word.startswith("key="):
                    key = int(word[4:].partition(":")[0])
                    if key > 0:
                        archive["locks"][key] = (words[1], state["user"])

    @staticmethod
    def asks_facts(summary):
        """Whether a geodata request asks what an archive tells about itself: only
        the extents of its area (-9003), resolution (-9013), settings (-9015)
        and -9018, with no area and no where clause; a fetch of data asks -9003
        with others, an area or a where clause."""
        found = re.search(r" extents=(\S*)", summary)
        extents = set(found.group(1).split(",")) if found else set()
        return (bool(extents & {"-9003", "-9013", "-9015"}) and extents <= {"-9003", "-9013", "-9015", "-9018"}
                and " spatials= " in summary and " where=-" in summary)

    def content_answer(self, label, state, summary):
        """The answer of an archive with content to a geodata request, or None."""
        archive = self.archive_state.get(label)
        if archive is None or not archive["content"] or not summary.startswith("GeodataRequest "):
            return None
        found = re.search(r" extents=(\S*)", summary)
        extents = set(found.group(1).split(",")) if found else set()
        if self.asks_facts(summary) or "-9011" in extents or {"-9010", "-9017"} <= extents:
            return None
        if (label, "fetch") in self.stalls:
            record("stalled %s 8822" % label)
            return ["stall"]
        read_only = " readonly=1" in summary
        with self.lock:
            archive["fetches"] += 1
            path = os.path.join(self.streams.folder, "fetch-%s-%d.bin" % (label, archive["fetches"]))
            key = 0 if read_only else archive["next_key"]
            held = []
            taken = set()
            for other, (ids, user) in sorted(archive["locks"].items()):
                held.append("held=%d:%s:%s" % (-2, user or "-", ids or "-"))
                taken |= set(i for i in ids.split(",") if i and i != "-")
            if not read_only:
                archive["next_key"] += 1
        args = ["archive-fetch", archive["content"], path, "key=%d:%s" % (key, state["user"])] + held
        if read_only:
            args.append("readonly")
        self.streams.archive(args)
        found = re.match(r"GeodataSet ids=(\S*)", self.streams.summary("geodata", path))
        ids = [i for i in (found.group(1).split(",") if found else []) if i and i not in taken]
        with self.lock:
            self.content_fetches.add(path)
            if not read_only:
                archive["locks"][key] = (",".join(ids), state["user"])
        record("fetch %s key=%d ids=%s" % (label, key, ",".join(ids)))
        return ["portions 1 from " + path, "kind 8822", "file result geodata"]

    def apply_actions(self, label, state, summary, upload):
        """Applies an uploaded sequence to the archive; the answer's fixture."""
        actions = re.findall(r"(\w+)\(([^)]*)\)", summary.split(" keys=")[0])
        found = re.search(r" keys=(\S+)", summary)
        keys = [int(k) for k in found.group(1).split(",")] if found else []
        with self.lock:
            archive = self.archive_state[label]
            archive["sequences"] += 1
            refusal = self.refusals.get((label, archive["sequences"]))
            shown = ",".join("%s(%s)" % a for a in actions)
            if refusal is not None:
                record("actions %s refused %s" % (label, shown))
                return "conflicts %s:Refused_by_%s" % (refusal, label)
            bad = [a[1] for a in actions if a[0] == "Unlock" and
                   archive["locks"].get(int(a[1][4:]), (None, None))[1] != state["user"]]
            if bad:
                record("actions %s refused %s" % (label, shown))
                return "conflicts " + " ".join("20/33:Unknown_lock_%s" % b.replace("=", "_") for b in bad)
            if archive["content"]:
                mine = set()
                for key in keys:
                    ids, user = archive["locks"].get(key, ("", None))
                    if user == state["user"]:
                        mine |= set(ids.split(","))
                unlocked = [i for kind, argument in actions if kind in ("Replace", "Erase")
                            for i in argument[4:].split(",") if i and i not in mine]
                if unlocked:
                    record("actions %s refused %s" % (label, shown))
                    return "conflicts " + " ".join("20/33:Not_locked_by_you_%s" % i for i in unlocked)
            record("actions %s accepted %s" % (label, shown))
            if archive["content"] and any(kind in ("Create", "Replace", "Erase") for kind, _ in actions):
                archive["uploads"].append(upload)
            for kind, argument in actions:
                if kind in ("Create", "Replace", "Erase"):
                    archive["pending"].append("%s(%s)" % (kind, argument))
                elif kind == "Unlock":
                    del archive["locks"][int(argument[4:])]
                elif kind == "ExecuteAction" and argument == "Commit":
                    archive["committed"] += archive["pending"]
                    archive["pending"] = []
                    self.commit_content(label, archive)
                elif kind == "ExecuteAction" and argument == "Rollback":
                    archive["pending"] = []
                    archive["uploads"] = []
            return "conflicts"

    def commit_content(self, label, archive):
        """The pending uploads applied to the content (under the lock)."""
        if not archive["content"] or not archive["uploads"]:
            archive["uploads"] = []
            return
        new = archive["content"] + ".ny"
        lines = self.streams.archive(["archive-apply", archive["content"], new] + archive["uploads"])
        if os.path.exists(new):
            os.replace(new, archive["content"])
        archive["uploads"] = []
        record("applied %s %s" % (label, ";".join(lines.splitlines())))

    def query_answer(self, label, summary):
        """The fixture that answers a query by default, from its summary."""
        if summary.startswith("TypeRegistryRequest"):
            return "result registry portal"
        if summary.startswith("GeodataRequest "):
            found = re.search(r" extents=(\S*)", summary)
            extents = found.group(1).split(",") if found else []
            if label in self.facts and self.asks_facts(summary):
                return "result facts " + self.facts[label]
            found = re.search(r" where=id (-?\d+)( |$)", summary)
            if "-9010" in extents and "-9017" in extents and label in self.archives:
                return "result archives " + self.archives[label]
            if label in self.tasks and "-9011" in extents:
                return "result tasks " + self.composed_names(self.tasks[label])
            if label in self.tasks and found:
                return "result tasks %s id=%s" % (self.composed_names(self.tasks[label]), found.group(1))
        return "result geodata"

    def composed_names(self, text):
        """The text with each "{archive:LABEL}" replaced by that server's name."""
        ns_port = self.ns_listener.getsockname()[1]

        def name(found):
            server = next(s for s in self.servers if s["label"] == found.group(1))
            return "Firma~Avd~%s|%s|%s|127.0.0.1|%d" % (server["label"], server["type"], server["uuid"], ns_port)
        return re.sub(r"\{archive:(\w+)\}", name, text)

    def send_file(self, wire, fixture):
        if fixture == "damaged":
            data = bytes(range(48))
        elif fixture.startswith("from "):
            with open(fixture[5:], "rb") as f:
                data = f.read()
        else:
            data = self.streams.write(fixture)
        wire.token(-906)
        wire.token(len(data))
        wire.send(data)

    def run_steps(self, server, wire, steps, state=None):
        label = server["label"]
        portion = 0
        if not steps or steps[-1].split()[0] not in ("end", "close", "stall"):
            steps = steps + ["end"]
        for step in steps:
            op, _, rest = step.partition(" ")
            rest = rest.strip()
            if op in ("kind", "code"):
                wire.token(-901)
                wire.token(int(rest))
            elif op == "file":
                self.send_file(wire, rest)
            elif op == "damaged":
                self.send_file(wire, "damaged")
            elif op in ("portion", "portions"):
                count, fixture = 1, rest
                if op == "portions":
                    count_text, _, fixture = rest.partition(" ")
                    count = int(count_text)
                    wire.token(-901)
                    wire.token(8922)
                for i in range(1, count + 1):
                    portion += 1
                    self.send_file(wire, fixture.replace("{i}", str(i)))
                    self.lock_portion(label, state or {"user": ""}, fixture.replace("{i}", str(i)))
                    record("verdict %s %d %d" % (label, portion, wire.read_token()))
            elif op == "text":
                data = rest.encode("latin-1")
                wire.token(-905)
                wire.token(len(data))
                wire.send(data)
            elif op == "end":
                wire.token(-900)
            elif op == "close":
                raise ConnectionEnded()
            elif op == "stall":
                wire.flush()
                while True:
                    wire.read_message()
            elif op in ("split", "whole"):
                wire.flush()
                wire.mode = op
            elif op == "sleep":
                wire.flush()
                time.sleep(int(rest) / 1000.0)
            else:
                raise ValueError("unknown step " + op)
        wire.flush()


ROLES = {"script": ScriptRole, "nameservice": NameServiceRole, "modelserver": ModelServerRole}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--role", default="script", choices=sorted(ROLES))
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--objstream", default="", help="zs_objstream, for the role modelserver")
    parser.add_argument("--keep", default="", help="where the role modelserver keeps uploads")
    args = parser.parse_args()

    role = ROLES[args.role]
    if getattr(role, "serves_until_eof", False):
        # The script ends with "go"; the end of the input ends the role.
        lines = []
        for line in iter(sys.stdin.readline, ""):
            if line.strip() == "go":
                break
            lines.append(line.rstrip("\n"))
    else:
        lines = sys.stdin.read().splitlines()

    def give_up():
        record("timeout")
        os._exit(3)

    watchdog = threading.Timer(args.timeout, give_up)
    watchdog.daemon = True
    watchdog.start()

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", args.port))
    listener.listen(8)
    record("port %d" % listener.getsockname()[1])

    if getattr(role, "serves_until_eof", False):
        role(listener, lines, args).run()
    else:
        role(listener, lines).run()
    listener.close()
    record("done")
    watchdog.cancel()


if __name__ == "__main__":
    main()
