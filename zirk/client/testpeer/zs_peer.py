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

    zs_peer.py [--role script|nameservice] [--timeout SECONDS] [--port N] < script

Roles. "script" runs the script on standard input, one step a line, against
the connections it accepts; "nameservice" (below) answers the name service's
commands. Roles are classes in ROLES; they share Wire, which holds the
byte-level protocol and the fault injection (split or coalesced writes).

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
import socket
import struct
import sys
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
        for number, line in enumerate(lines, 1):
            stripped = line.strip()
            if not stripped or stripped.startswith("#"):
                continue
            try:
                self.setup(stripped)
            except (ValueError, IndexError, KeyError) as e:
                record("error line %d: %s" % (number, e))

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

    @staticmethod
    def read(wire):
        """One message: its record, recorded, and its value (int or bytes)."""
        rec = wire.read_message()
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
        record(ScriptRole.read_identity(wire))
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
            entry = self.find(arguments[0]) if isinstance(arguments[0], bytes) else None
            if entry is None:
                wire.token(-901)
                wire.token(self.unknown_code)
            else:
                self.text(wire, entry[1])
                wire.token(-901)
                wire.token(entry[2])
        elif command == 400:
            wire.token(-901)
            wire.token(len(self.servers))
            for entry in self.servers:
                self.text(wire, entry[0])
        elif command == 700:
            wire.token(-901)
            wire.token(self.pid)
        wire.token(-900)


ROLES = {"script": ScriptRole, "nameservice": NameServiceRole}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--role", default="script", choices=sorted(ROLES))
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()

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

    ROLES[args.role](listener, lines).run()
    listener.close()
    record("done")
    watchdog.cancel()


if __name__ == "__main__":
    main()
