# Local SMTP server with TLS from the first byte for the mail tests (the login is offered on the
# encrypted connection itself): accepts one login, keeps every
# message in a maildir. Usage: smtp_server.py PORT CERT KEY MAILDIR USER PASSWORD [MODE]
# MODE "silent-after-data": each message is kept once its final "." has come, and never confirmed.
# MODE "close-after-data", "reset-after-data": each message is kept once its final "." has come,
# and the connection is closed (or reset) without a confirmation.
# MODE "stall-in-data": after the first line of a message nothing more is read, and nothing kept.
# MODE "break-in-data": after the first line of a message the connection is closed, nothing kept.
# MODE "close-at-data": the connection is closed when the message is about to begin.
# MODE "close-at-quit", "silent-at-quit": messages are kept and confirmed; the farewell (QUIT) is
# answered by closing the connection, or never.
# MODE "refuse-552", "refuse-554": the final "." is answered with a refusal (the message too big;
# rejected as spam, in two lines that repeat the login), and nothing is kept.
import asyncio
import socket
import ssl
import struct
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.handlers import Mailbox
from aiosmtpd.smtp import SMTP, AuthResult

port, cert, key, maildir, user, password = sys.argv[1:7]
mode = sys.argv[7] if len(sys.argv) > 7 else ""


def cut(transport, reset):
    if reset:
        transport.get_extra_info("socket").setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    transport.abort()


class KeptUnconfirmed(Mailbox):
    async def handle_DATA(self, server, session, envelope):
        self.handle_message(self.prepare_message(session, envelope))
        if mode in ("close-after-data", "reset-after-data"):
            cut(server.transport, mode == "reset-after-data")
        await asyncio.sleep(3600)


REFUSALS = {
    "refuse-552": "552 5.3.4 Message size exceeds fixed maximum message size",
    "refuse-554": "554-5.7.1 Message rejected as spam\r\n554 5.7.1 Sent with the login %s:%s" % (user, password),
}


class Refusing(Mailbox):
    async def handle_DATA(self, server, session, envelope):
        return REFUSALS[mode]


class Stalling(SMTP):
    async def smtp_DATA(self, arg):
        if mode not in ("close-at-data", "stall-in-data", "break-in-data"):
            return await super().smtp_DATA(arg)
        if mode == "close-at-data":
            cut(self.transport, False)
            await asyncio.sleep(3600)
        await self.push("354 End data with <CR><LF>.<CR><LF>")
        await self._reader.readuntil(b"\r\n")
        if mode == "break-in-data":
            cut(self.transport, False)
        await asyncio.sleep(3600)

    async def smtp_QUIT(self, arg):
        if mode not in ("close-at-quit", "silent-at-quit"):
            return await super().smtp_QUIT(arg)
        if mode == "close-at-quit":
            cut(self.transport, False)
        await asyncio.sleep(3600)


class Server(Controller):
    def factory(self):
        plain = mode in ("", "silent-after-data", "close-after-data", "reset-after-data") or mode in REFUSALS
        return (SMTP if plain else Stalling)(self.handler, **self.SMTP_kwargs)


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login.decode() == user and auth_data.password.decode() == password
    # A refused login is answered at once, as a real server answers it.
    return AuthResult(success=ok, handled=False)


context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
handler = KeptUnconfirmed(maildir) if mode.endswith("-after-data") else Refusing(maildir) if mode in REFUSALS else Mailbox(maildir)
controller = Server(handler, hostname="127.0.0.1", port=int(port), ssl_context=context,
                    authenticator=authenticator, auth_require_tls=False, auth_required=True, data_size_limit=None)
controller.start()
print("ready", flush=True)
try:
    while True:
        time.sleep(1)
finally:
    controller.stop()
