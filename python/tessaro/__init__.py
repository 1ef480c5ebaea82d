"""TessaroEngine's GPU effects on NumPy arrays.

Frames are ``(H, W, 4)`` ``uint8`` arrays, RGBA by default (``order="bgra"`` for BGRA). Effects
and their fields are those of ``tessaro-fx list``; field values are in the record's own units.

    import tessaro
    with tessaro.Engine() as eng:
        out = eng.apply("brightcontr", frame, dblContrast=0.3)
        soft = eng.chain([("blur", {"iBlurType": 2, "dblPar1": 8}), ("invert", {})])(frame)
        for result in eng.stream(frames, "oldmovie", rate=25):
            ...
"""

from . import _tessaro

__all__ = ["Engine", "Chain", "effects"]


def effects():
    """Every effect: a list of dicts with ``name``, ``summary``, ``sources`` and ``fields``; each
    field a dict with ``name``, ``type``, ``neutral``, ``min``, ``max`` (None where unbounded),
    ``help``, ``time`` (``"seconds"`` or ``"milliseconds"`` for a field a stream moves on, else
    None) and ``second_field`` (the time of an interlaced frame's second field)."""
    return _tessaro.effects()


def _step(step):
    """(effect, params) or (effect, params, second[, third]) as the native steps take it."""
    if isinstance(step, str):
        return (step, {}, [])
    if not isinstance(step, (tuple, list)) or not step or not isinstance(step[0], str):
        raise ValueError(f"a chain step is (effect, {{field: value}}[, second[, third]]), got {step!r}")
    params = step[1] if len(step) > 1 else {}
    if not isinstance(params, dict):
        raise ValueError(f"step {step[0]}: parameters must be a dict, got {type(params).__name__}")
    return (step[0], params, list(step[2:]))


class Chain:
    """Effects applied one after the other; every result but the last stays on the GPU."""

    def __init__(self, engine, steps, *, order="rgba", fields=False, rate=0.0):
        self._pipeline = _tessaro.Pipeline(engine._native(), [_step(s) for s in steps], bool(fields), order, rate)

    def __call__(self, frame, *, out=None, index=0, streamed=()):
        return self._pipeline.run(frame, out, index, list(streamed))


class Engine:
    """One GPU engine with its own GL context. Use it from one thread at a time; ``close()`` (or
    leaving a ``with`` block) releases it."""

    def __init__(self):
        self._engine = _tessaro.Engine()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        self._engine.close()

    @property
    def closed(self):
        return self._engine.closed

    def _native(self):
        if self._engine.closed:
            raise RuntimeError("the engine is closed")
        return self._engine

    def info(self):
        """The GL vendor, renderer and versions, the texture limit and the capability test."""
        return self._native().info()

    def apply(self, effect, frame, *sources, out=None, order="rgba", fields=False, **params):
        """``effect`` on ``frame`` (and the further ``sources`` of a transition or mixer), with
        record fields given by name; a new array, or ``out`` filled."""
        return Chain(self, [(effect, params, *sources)], order=order, fields=fields)(frame, out=out)

    def stream(self, frames, effect, *sources, rate=25.0, order="rgba", fields=False, **params):
        """Yields ``effect`` applied to each frame of the iterable ``frames``. Time fields (old
        movie, the backgrounds, deband, ...) start from their given value and move on by one
        frame at ``rate`` frames per second; with ``fields`` the second field's time is half a
        frame later. A further source is a still array or an iterable of frames of the same
        size, taken one per frame. ``effect`` may also be a list of chain steps."""
        if isinstance(rate, bool) or not isinstance(rate, (int, float)) or not rate > 0 or rate == float("inf"):
            raise ValueError(f"rate: expected frames per second above 0, got {rate!r}")
        if isinstance(effect, str):
            steps = [(effect, params, *sources)]
        elif params or sources:
            raise ValueError("give the parameters and sources inside the chain's steps")
        else:
            steps = effect
        native = [_step(s) for s in steps]
        streams = []
        for step in native:
            for i, source in enumerate(step[2]):
                if not hasattr(source, "__array_interface__") and hasattr(source, "__iter__"):
                    streams.append(iter(source))
                    step[2][i] = None
        chain = _tessaro.Pipeline(self._native(), native, bool(fields), order, float(rate))
        for index, frame in enumerate(frames):
            streamed = []
            for s in streams:
                try:
                    streamed.append(next(s))
                except StopIteration:
                    return
            yield chain.run(frame, None, index, streamed)

    def chain(self, steps, *, order="rgba", fields=False):
        """A callable that runs ``steps`` (each ``(effect, {field: value})``, with further
        sources after the dict) on a frame, keeping every intermediate result on the GPU."""
        return Chain(self, steps, order=order, fields=fields)
