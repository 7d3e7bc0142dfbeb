"""The wheel is pure Python, unless the built library was copied beside
the package (korvel32/libkorvel32.so.1 or korvel32/Korvel32.dll): then it
carries that file and is tagged for this platform only."""

import os

from setuptools import setup

HERE = os.path.dirname(os.path.abspath(__file__))
CARRIES_LIBRARY = any(os.path.exists(os.path.join(HERE, "korvel32", n))
                      for n in ("libkorvel32.so.1", "Korvel32.dll"))

cmdclass = {}
if CARRIES_LIBRARY:
    from wheel.bdist_wheel import bdist_wheel

    class platform_wheel(bdist_wheel):
        def finalize_options(self):
            super().finalize_options()
            self.root_is_pure = False

        def get_tag(self):
            # any Python 3 through ctypes, but only on this platform
            _, _, plat = super().get_tag()
            return "py3", "none", plat

    cmdclass["bdist_wheel"] = platform_wheel

setup(cmdclass=cmdclass)
