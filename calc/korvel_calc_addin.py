"""The Calc add-in: every function of the library, and the add-in's own,
as a sheet function named KORVEL.<NAME>.

Calc hands each call the document (a hidden first argument), so every
document has a session of its own: the functions that keep state keep it
per document, and it ends when the document closes. A call that is not
clean raises IllegalArgumentException (Calc shows Err:502) or, when a
file, the clock or memory failed, RuntimeException (#VALUE!);
KORVEL.REASON gives the library's sentence.
"""

import datetime
import os
import sys
import threading

# The bundled package first: the extension carries the library and the
# package it was built with, whatever else the system has installed.
_HERE = os.path.dirname(os.path.abspath(__file__))
_PATH = os.path.join(_HERE, "pythonpath")
if _PATH in sys.path:
    sys.path.remove(_PATH)
sys.path.insert(0, _PATH)

import uno  # noqa: E402
import unohelper  # noqa: E402
from com.sun.star.lang import (IllegalArgumentException, XLocalizable,  # noqa: E402
                               XServiceInfo, XServiceName, XEventListener)
from com.sun.star.sheet import XAddIn  # noqa: E402
from com.sun.star.uno import RuntimeException  # noqa: E402
from org.korvel32.calc import XFunctions  # noqa: E402

from korvel_calc import book  # noqa: E402
from korvel_calc.table import FUNCTIONS, IMPLEMENTATION  # noqa: E402

SERVICES = (IMPLEMENTATION, "com.sun.star.sheet.AddIn")
_BY_NAME = {f["name"]: f for f in FUNCTIONS}
_BY_DISPLAY = {book.PREFIX + f["name"]: f["name"] for f in FUNCTIONS}


class _Closing(unohelper.Base, XEventListener):
    """Frees a document's session when the document goes."""

    def __init__(self, books, key):
        self.books, self.key = books, key

    def disposing(self, event):
        b = self.books.pop(self.key, None)
        if b is not None:
            b.close()


class Functions(unohelper.Base, XFunctions, XAddIn, XServiceName, XServiceInfo, XLocalizable):
    def __init__(self, ctx, *args):
        self.ctx = ctx
        self.locale = uno.createUnoStruct("com.sun.star.lang.Locale")
        self.books = {}
        self.lock = threading.Lock()

    # -- a document's book --

    def book(self, document):
        if document is None:
            key = None
        else:
            key = document.getPropertyValue("RuntimeUID")
        b = self.books.get(key)
        if b is not None:
            return b
        with self.lock:
            b = self.books.get(key)
            if b is None:
                null_date = book.CALC_NULL_DATE
                if document is not None:
                    d = document.getPropertyValue("NullDate")
                    null_date = datetime.date(d.Year, d.Month, d.Day)
                b = book.Book(null_date)
                if document is not None:
                    try:
                        document.addEventListener(_Closing(self.books, key))
                    except Exception:
                        pass  # a document that cannot tell its end keeps its session
                self.books[key] = b
            return b

    def run(self, name, document, args):
        try:
            b = self.book(document)
            if name == "REASON":
                return b.reason(args)
            return b.call(name, args)
        except book.Refusal as e:
            raise IllegalArgumentException(str(e), self, 0)
        except book.Failure as e:
            raise RuntimeException(str(e), self)

    # -- XAddIn: the names and texts of the Function Wizard --

    def getProgrammaticFuntionName(self, display):
        return _BY_DISPLAY.get(display.upper(), "")

    def getDisplayFunctionName(self, name):
        return book.PREFIX + name if name in _BY_NAME else ""

    def getFunctionDescription(self, name):
        f = _BY_NAME.get(name)
        return f["summary"] if f else ""

    # Argument 0 is the hidden document.
    def getDisplayArgumentName(self, name, index):
        f = _BY_NAME.get(name)
        return f["args"][index - 1] if f and 0 < index <= len(f["args"]) else ""

    def getArgumentDescription(self, name, index):
        f = _BY_NAME.get(name)
        return f["notes"][index - 1] if f and 0 < index <= len(f["notes"]) else ""

    def getProgrammaticCategoryName(self, name):
        return "Add-In"

    def getDisplayCategoryName(self, name):
        return "Add-In"

    # -- XLocalizable, XServiceName, XServiceInfo --

    def setLocale(self, locale):
        self.locale = locale

    def getLocale(self):
        return self.locale

    def getServiceName(self):
        return IMPLEMENTATION

    def getImplementationName(self):
        return IMPLEMENTATION

    def supportsService(self, name):
        return name in SERVICES

    def getSupportedServiceNames(self):
        return SERVICES


def _method(name):
    def call(self, document, *args):
        return self.run(name, document, args)
    call.__name__ = name
    return call


for _f in FUNCTIONS:
    setattr(Functions, _f["name"], _method(_f["name"]))

g_ImplementationHelper = unohelper.ImplementationHelper()
g_ImplementationHelper.addImplementation(Functions, IMPLEMENTATION, SERVICES)
