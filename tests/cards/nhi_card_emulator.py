"""A health-insurance card in the virtual reader.

Connects to vpcd's socket on this machine and answers as a card holding the given basic
data. Standard library only. vpcd frames every message as a 2-byte big-endian length and
its payload; a 1-byte payload is a control code (0 power off, 1 power on, 2 reset,
4 ATR request), anything longer is a command to answer.
"""
import argparse
import signal
import socket
import struct
import sys
import time

ATR = bytes.fromhex("3B80800101")  # T=1
SELECT = bytes.fromhex("00A4040010D15800000100000000000000000011" "00")
READ_BASIC_DATA = bytes.fromhex("00CA11000200" "00")
OK = bytes.fromhex("9000")
NOT_SUPPORTED = bytes.fromhex("6D00")
CTRL_ATR = 4


def receive(sock, size):
    data = b""
    while len(data) < size:
        chunk = sock.recv(size - len(data))
        if not chunk:
            raise ConnectionError("vpcd closed the connection")
        data += chunk
    return data


def send(sock, payload):
    sock.sendall(struct.pack(">H", len(payload)) + payload)


def connect(port, deadline):
    while True:
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=2)
        except OSError:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--data", required=True, help="basic data as hex, without status word")
    args = parser.parse_args()
    data = bytes.fromhex(args.data)

    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    sock = connect(args.port, time.monotonic() + 15)
    sock.settimeout(None)
    while True:
        (length,) = struct.unpack(">H", receive(sock, 2))
        message = receive(sock, length) if length else b""
        if len(message) == 1:
            if message[0] == CTRL_ATR:
                send(sock, ATR)
        elif message == SELECT:
            send(sock, OK)
        elif message == READ_BASIC_DATA:
            send(sock, data + OK)
        else:
            send(sock, NOT_SUPPORTED)


if __name__ == "__main__":
    try:
        main()
    except (ConnectionError, KeyboardInterrupt):
        pass
