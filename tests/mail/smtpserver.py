#!/usr/bin/python3
"""A local SMTP server for the mail tests, on 127.0.0.1 only.

Writes every message it accepts into the folder: N.eml (the data as the
server stored it), N.rcpt (the recipients, one a line), N.from; every login
it is given into auth.txt. Prints the port on the first line, then serves
until its standard input closes.

  smtpserver.py FOLDER [--tls CERT KEY] [--auth USER PASSWORD] [--plain-auth]
                      [--refuse ADDRESS]...
"""
import argparse
import asyncio
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Store:
    def __init__(self, folder, refused):
        self.folder = folder
        self.count = 0
        self.refused = set(a.lower() for a in refused)

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + ".rcpt", "w") as f:
            f.write("\n".join(envelope.rcpt_tos))
        with open(base + ".from", "w") as f:
            f.write(envelope.mail_from or "")
        return "250 Message accepted for delivery"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--tls", nargs=2)
    parser.add_argument("--auth", nargs=2)
    parser.add_argument("--plain-auth", action="store_true")
    parser.add_argument("--refuse", action="append", default=[])
    args = parser.parse_args()

    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()

    params = {}
    if args.tls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.tls[0], args.tls[1])
        params["tls_context"] = context
    if args.auth:
        user, password = args.auth

        def authenticate(server, session, envelope, mechanism, data):
            login = data.login.decode("utf-8", "replace")
            secret = data.password.decode("utf-8", "replace")
            with open(os.path.join(args.folder, "auth.txt"), "a") as f:
                f.write("%s %s\n" % (login, secret))
            return AuthResult(success=(login == user and secret == password))

        params["authenticator"] = authenticate
        params["auth_require_tls"] = not args.plain_auth
    controller = Controller(Store(args.folder, args.refuse), hostname="127.0.0.1", port=port, **params)
    controller.start()
    print(port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
