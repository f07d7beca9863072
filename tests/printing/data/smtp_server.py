# Local SMTP server with TLS from the first byte for the mail tests (the login is offered on the
# encrypted connection itself): accepts one login, keeps every
# message in a maildir. Usage: smtp_server.py PORT CERT KEY MAILDIR USER PASSWORD [MODE]
# MODE "silent-after-data": each message is kept once its final "." has come, and never confirmed.
# MODE "stall-in-data": after the first line of a message nothing more is read, and nothing kept.
import asyncio
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.handlers import Mailbox
from aiosmtpd.smtp import SMTP, AuthResult

port, cert, key, maildir, user, password = sys.argv[1:7]
mode = sys.argv[7] if len(sys.argv) > 7 else ""


class KeptUnconfirmed(Mailbox):
    async def handle_DATA(self, server, session, envelope):
        self.handle_message(self.prepare_message(session, envelope))
        await asyncio.sleep(3600)


class Stalling(SMTP):
    async def smtp_DATA(self, arg):
        await self.push("354 End data with <CR><LF>.<CR><LF>")
        await self._reader.readuntil(b"\r\n")
        await asyncio.sleep(3600)


class Server(Controller):
    def factory(self):
        return (Stalling if mode == "stall-in-data" else SMTP)(self.handler, **self.SMTP_kwargs)


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login.decode() == user and auth_data.password.decode() == password
    return AuthResult(success=ok)


context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
handler = KeptUnconfirmed(maildir) if mode == "silent-after-data" else Mailbox(maildir)
controller = Server(handler, hostname="127.0.0.1", port=int(port), ssl_context=context,
                    authenticator=authenticator, auth_require_tls=False, auth_required=True, data_size_limit=None)
controller.start()
print("ready", flush=True)
try:
    while True:
        time.sleep(1)
finally:
    controller.stop()
