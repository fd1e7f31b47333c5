#!/usr/bin/env python3
"""Renders a MIDI file to a mono 16-bit WAV at 22050 Hz with fluidsynth, for the web build, whose
browsers play recordings but no MIDI. Usage: web-render-music.py IN.mid OUT.wav"""
import array
import os
import subprocess
import sys
import tempfile
import wave

SOUNDFONTS = ["/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
              "/usr/share/sounds/sf2/default-GM.sf2"]
RATE = 22050


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, target = sys.argv[1], sys.argv[2]
    font = next((f for f in SOUNDFONTS if os.path.exists(f)), None)
    if font is None:
        sys.exit("web-render-music: no General MIDI sound font in " + ", ".join(SOUNDFONTS))
    with tempfile.TemporaryDirectory() as folder:
        stereo = os.path.join(folder, "stereo.wav")
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", str(RATE), "-F", stereo, "-T", "wav",
                        "-O", "s16", font, source], check=True, stdout=subprocess.DEVNULL)
        with wave.open(stereo, "rb") as w:
            if w.getsampwidth() != 2:
                sys.exit("web-render-music: fluidsynth wrote %d-byte samples" % w.getsampwidth())
            channels, frames = w.getnchannels(), w.readframes(w.getnframes())
        samples = array.array("h", frames)
        if channels == 2:
            samples = array.array("h", ((samples[i] + samples[i + 1]) // 2 for i in range(0, len(samples), 2)))
        # The tail of silence the synthesiser leaves after the last note would be heard as a gap
        # at every loop.
        end = len(samples)
        while end > 0 and abs(samples[end - 1]) < 8:
            end -= 1
        with wave.open(target, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(samples[:end].tobytes())


if __name__ == "__main__":
    main()
