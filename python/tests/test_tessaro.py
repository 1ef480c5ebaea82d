"""The tessaro module on the real GL: exact results, byte orders, chains, streams, fields, bad
input, and agreement with tessaro-fx on the same pictures."""

import os
import struct
import subprocess
import tempfile
import threading
import unittest
import zlib

import numpy as np

import tessaro

TOOL = os.environ.get("TESSARO_FX", "tessaro-fx")


def pattern(height, width, seed=1):
    """A random RGBA picture with a fixed seed, alpha included."""
    return np.random.default_rng(seed).integers(0, 256, (height, width, 4), dtype=np.uint8)


def write_png(path, rgba):
    """An 8-bit RGBA PNG, unfiltered: enough for the tool to read a second picture."""
    height, width, _ = rgba.shape
    raw = b"".join(b"\0" + rgba[y].tobytes() for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw)))
        f.write(chunk(b"IEND", b""))


def tool(args, frames_bgra, height, width, extra=()):
    """tessaro-fx on raw BGRA frames: the frames it writes back, as an array."""
    out = subprocess.run([TOOL, "apply", *args, "--size", f"{width}x{height}", "--quiet", *extra, "-", "-"],
                         input=frames_bgra.tobytes(), capture_output=True, check=False)
    if out.returncode != 0:
        # Older tools know no --quiet; the result is the same without it.
        out = subprocess.run([TOOL, "apply", *args, "--size", f"{width}x{height}", *extra, "-", "-"],
                             input=frames_bgra.tobytes(), capture_output=True, check=True)
    return np.frombuffer(out.stdout, np.uint8).reshape(-1, height, width, 4)


class EngineCase(unittest.TestCase):
    """One engine for the tests of a class."""

    @classmethod
    def setUpClass(cls):
        cls.eng = tessaro.Engine()

    @classmethod
    def tearDownClass(cls):
        cls.eng.close()


class EngineTest(EngineCase):
    def test_invert_is_exact(self):
        frame = pattern(8, 16)
        expected = frame.copy()
        expected[..., :3] = 255 - frame[..., :3]
        np.testing.assert_array_equal(self.eng.apply("invert", frame), expected)
        np.testing.assert_array_equal(self.eng.apply("invert", frame, invert=0), frame)

    def test_orders_give_the_same_picture(self):
        rgba = pattern(8, 16, seed=2)
        bgra = np.ascontiguousarray(rgba[..., [2, 1, 0, 3]])
        from_rgba = self.eng.apply("hueshift", rgba, fShift=0.25)
        from_bgra = self.eng.apply("hueshift", bgra, order="bgra", fShift=0.25)
        np.testing.assert_array_equal(from_bgra[..., [2, 1, 0, 3]], from_rgba)
        # The hue turned: red and blue are no longer where they were.
        self.assertFalse(np.array_equal(from_rgba, rgba))

    def test_out_is_filled_in_place(self):
        frame = pattern(8, 16)
        out = np.zeros_like(frame)
        result = self.eng.apply("invert", frame, out=out)
        self.assertIs(result, out)
        np.testing.assert_array_equal(out[..., :3], 255 - frame[..., :3])

    def test_chain_equals_the_calls_one_by_one(self):
        frame = pattern(16, 32, seed=3)
        steps = [("blur", {"iBlurType": 2, "dblPar1": 8}), ("brightcontr", {"dblContrast": 0.3}), ("invert", {})]
        chained = self.eng.chain(steps)
        one_by_one = frame
        for name, params in steps:
            one_by_one = self.eng.apply(name, one_by_one, **params)
        np.testing.assert_array_equal(chained(frame), one_by_one)
        # Run again on other content: the chain's records take the new frame.
        other = pattern(16, 32, seed=4)
        np.testing.assert_array_equal(chained(other), self.eng.chain(steps)(other))

    def test_second_source_mixes(self):
        a, b = pattern(8, 16, seed=5), pattern(8, 16, seed=6)
        mixed = self.eng.apply("constmix", a, b, fAlphaConst=0.5, iMode=6)
        self.assertEqual(mixed.shape, a.shape)
        self.assertFalse(np.array_equal(mixed, a))

    def test_fields_process_each_field(self):
        # Each field of an interlaced frame mirrored alone equals the frame's fields mirrored.
        frame = pattern(16, 16, seed=7)
        as_fields = self.eng.apply("swapxy", frame, fields=True)
        for parity in (0, 1):
            alone = self.eng.apply("swapxy", np.ascontiguousarray(frame[parity::2]))
            np.testing.assert_array_equal(as_fields[parity::2], alone)

    def test_info_names_the_renderer(self):
        info = self.eng.info()
        self.assertTrue(info["renderer"])
        self.assertTrue(info["capable"])

    def test_effect_table(self):
        effects = {e["name"]: e for e in tessaro.effects()}
        self.assertIn("brightcontr", effects)
        invert = effects["invert"]["fields"][0]
        self.assertEqual((invert["name"], invert["type"], invert["neutral"], invert["min"], invert["max"]),
                         ("invert", "int", 1, 0.0, 1.0))
        self.assertIsInstance(invert["neutral"], int)
        self.assertTrue(invert["help"])
        self.assertEqual(effects["constmix"]["sources"], 2)
        self.assertEqual(sorted(effects), [e["name"] for e in tessaro.effects()])


class StreamTest(EngineCase):
    def test_time_moves_on_frame_by_frame(self):
        frame = pattern(16, 24, seed=11)
        # The defects change five times a second: at 5 frames per second from 0.1 s every frame
        # falls into a step of its own, away from the steps' edges.
        worn = {"isGrain": 1, "isRandFlick": 1}
        results = list(self.eng.stream([frame] * 3, "oldmovie", rate=5, fTime=0.1, **worn))
        self.assertEqual(len(results), 3)
        for i, result in enumerate(results):
            np.testing.assert_array_equal(result, self.eng.apply("oldmovie", frame, fTime=0.1 + i / 5, **worn))
        self.assertFalse(np.array_equal(results[0], results[1]))
        self.assertFalse(np.array_equal(results[1], results[2]))

    def test_stream_equals_the_tools_stream(self):
        frames = np.stack([pattern(16, 24, seed=12 + i) for i in range(3)])
        for fields, name, params in ((False, "oldmovie", {"isGrain": 1}), (True, "actback", {"iType": 3})):
            with self.subTest(effect=name, fields=fields):
                sets = [a for k, v in params.items() for a in ("--set", f"{k}={v}")]
                expected = tool([name, *sets, "--rate", "4", *(["--fields"] if fields else [])], frames, 16, 24)
                got = list(self.eng.stream(iter(frames), name, rate=4, order="bgra", fields=fields, **params))
                np.testing.assert_array_equal(np.stack(got), expected)

    def test_a_streamed_second_source_goes_frame_by_frame(self):
        a = [pattern(8, 16, seed=20 + i) for i in range(3)]
        b = [pattern(8, 16, seed=30 + i) for i in range(3)]
        got = list(self.eng.stream(a, "constmix", iter(b), fAlphaConst=0.5, iMode=6))
        for i in range(3):
            np.testing.assert_array_equal(got[i], self.eng.apply("constmix", a[i], b[i], fAlphaConst=0.5, iMode=6))
        # The shorter source ends the stream.
        self.assertEqual(len(list(self.eng.stream(a, "constmix", b[:2], fAlphaConst=0.5))), 2)

    def test_time_fields_are_listed(self):
        oldmovie = next(e for e in tessaro.effects() if e["name"] == "oldmovie")
        self.assertEqual([f["name"] for f in oldmovie["fields"] if f["time"] == "seconds"], ["fTime"])


class BadInputTest(EngineCase):
    def test_each_cause_is_a_value_error_that_names_it(self):
        frame = pattern(8, 16)
        cases = [
            (lambda: self.eng.apply("nosuch", frame), "unknown effect"),
            (lambda: self.eng.apply("brightcontr", frame, dblNothing=1), "has no field dblNothing"),
            (lambda: self.eng.apply("invert", frame, invert=7), "outside its range"),
            (lambda: self.eng.apply("brightcontr", frame, dblContrast=float("nan")), "not a finite number"),
            (lambda: self.eng.apply("brightcontr", frame, dblContrast=float("inf")), "not a finite number"),
            (lambda: self.eng.apply("brightcontr", frame, dblContrast="high"), "expected a number"),
            (lambda: self.eng.apply("invert", frame, invert=0.5), "not a whole number"),
            (lambda: self.eng.apply("invert", frame.astype(np.float32)), "expected uint8"),
            (lambda: self.eng.apply("invert", frame[..., :3]), "expected (H, W, 4)"),
            (lambda: self.eng.apply("invert", frame[0]), "expected (H, W, 4)"),
            (lambda: self.eng.apply("invert", [[0, 0, 0, 0]]), "expected a NumPy array"),
            (lambda: self.eng.apply("invert", frame, order="argb"), "expected \"rgba\" or \"bgra\""),
            (lambda: self.eng.apply("invert", frame, out=np.zeros((4, 4, 4), np.uint8)), "differs from the frame"),
            (lambda: self.eng.apply("invert", frame[:7], fields=True), "even height"),
            (lambda: self.eng.apply("constmix", frame), "takes 2 pictures"),
            (lambda: self.eng.apply("invert", frame, frame), "takes 1 picture"),
            (lambda: self.eng.chain([]), "at least one effect"),
            (lambda: self.eng.chain([("invert", 1)]), "must be a dict"),
            (lambda: list(self.eng.stream([frame], "oldmovie", rate=0)), "above 0"),
        ]
        for call, cause in cases:
            with self.subTest(cause=cause):
                with self.assertRaises(ValueError) as caught:
                    call()
                self.assertIn(cause, str(caught.exception))

    def test_a_closed_engine_is_a_runtime_error(self):
        eng = tessaro.Engine()
        eng.close()
        with self.assertRaises(RuntimeError):
            eng.apply("invert", pattern(8, 16))

    def test_an_engine_busy_on_another_thread_is_a_runtime_error(self):
        # A worker keeps the engine's context busy with large frames; a call from this thread
        # meanwhile is refused with the reason, not run on a context another thread holds.
        eng = tessaro.Engine()
        big = pattern(720, 1280)
        stop = threading.Event()
        worker_errors = []

        def work():
            while not stop.is_set():
                try:
                    eng.apply("blur", big, iBlurType=2, dblPar1=8)
                except RuntimeError as e:
                    worker_errors.append(str(e))

        worker = threading.Thread(target=work)
        worker.start()
        refused = []
        try:
            for _ in range(400):
                try:
                    eng.apply("invert", pattern(8, 16))
                except RuntimeError as e:
                    refused.append(str(e))
                    break
        finally:
            stop.set()
            worker.join()
            eng.close()
        self.assertTrue(refused, "no call was refused while another thread held the engine")
        for message in refused + worker_errors:
            self.assertIn("another thread", message)


class AgainstToolTest(EngineCase):
    """One effect per family through the module and through tessaro-fx on the same pictures."""

    CASES = [
        ("brightcontr", {"dblContrast": 0.3, "dblBrightness": 0.1}),  # colour
        ("halftone", {}),  # stylise
        ("fisheye", {"fAmount": 0.5}),  # geometry
        ("blur", {"iBlurType": 2, "dblPar1": 4}),  # light
    ]

    def test_one_source_families(self):
        frame = pattern(32, 48, seed=8)
        bgra = np.ascontiguousarray(frame[..., [2, 1, 0, 3]])
        for name, params in self.CASES:
            with self.subTest(effect=name):
                sets = [a for k, v in params.items() for a in ("--set", f"{k}={v!r}")]
                expected = tool([name, *sets], bgra, 32, 48)[0]
                np.testing.assert_array_equal(self.eng.apply(name, bgra, order="bgra", **params), expected)

    def test_mixing_family(self):
        a, b = pattern(16, 24, seed=9), pattern(16, 24, seed=10)
        with tempfile.TemporaryDirectory() as folder:
            second = os.path.join(folder, "second.png")
            write_png(second, b)
            expected = tool(["constmix", "--set", "fAlphaConst=0.25", "--set", "iMode=6", "--second", second],
                            np.ascontiguousarray(a[..., [2, 1, 0, 3]]), 16, 24)[0]
        np.testing.assert_array_equal(self.eng.apply("constmix", a, b, order="rgba", fAlphaConst=0.25, iMode=6),
                                      expected[..., [2, 1, 0, 3]])


if __name__ == "__main__":
    unittest.main()
