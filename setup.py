"""The extension wendle._wendle, built by the project's own CMake for the
interpreter that runs the build; pyproject.toml holds everything else.
The version is the project's, read from CMakeLists.txt.

CMAKE_BUILD_PARALLEL_LEVEL sets the compiler jobs (default: one a core),
WENDLE_CMAKE_ARGS adds arguments to CMake's configure step."""
import os
import re
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"project\(wendle VERSION (\d+\.\d+\.\d+)", text)
    if found is None:
        sys.exit("setup.py: no project(wendle VERSION ...) in CMakeLists.txt")
    return found.group(1)


class CMakeBuild(build_ext):
    """Configures the project with the module alone in view and builds it."""

    def build_extension(self, ext):
        build = Path(self.build_temp).resolve() / "cmake"
        configure = ["cmake", "-S", str(ROOT), "-B", str(build),
                     "-DCMAKE_BUILD_TYPE=Release", "-DWENDLE_PYTHON=ON",
                     "-DBUILD_TESTING=OFF", f"-DPython_EXECUTABLE={sys.executable}",
                     *shlex.split(os.environ.get("WENDLE_CMAKE_ARGS", ""))]
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "wendle_python",
                        "--parallel", jobs], check=True)
        built = sorted((build / "python" / "wendle").glob("_wendle*.so"))
        if len(built) != 1:
            sys.exit(f"setup.py: CMake made {len(built)} extension files, not one")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


setup(
    version=project_version(),
    ext_modules=[Extension("wendle._wendle", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # Not build/, which the README's CMake commands use.
    options={"build": {"build_base": "build-pip"}},
)
