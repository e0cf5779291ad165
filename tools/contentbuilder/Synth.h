// Sound synthesis for the content pack: short effects from note and noise
// recipes, looping tunes and ambiences, and the WAV and Ogg Vorbis writers.
//
// A recipe is a list of KEY=value pairs (see CTemplate::ParseVars):
//   voice=marimba|pluck|chime|soft   notes="C5/0.1 E5+G5/0.2 -/0.1" (note or
//                                    chord / step in seconds; '-' rests)
//   voice=noise f1=HZ f2=HZ          a band of noise sweeping from f1 to f2
//   voice=drumroll | cymbal | click | thud | explosion | applause
//   voice=foley kind=KIND pattern="h.s." step=SECONDS
//                                    the looped work of a building job on a
//                                    grid of STEP seconds ('.' a rest; needs
//                                    loop=1; end the pattern in rests so the
//                                    loop joins where the work is quiet):
//                                    hammer (repair: 'x' a tap, 'o' a light one)
//                                    carpentry (construct: 'h' a nail, 's' a saw)
//                                    wrecking (demolish: 'b' a blow, 'c' a collapse)
//                                    roller (paint: 'u'/'d' a roll, 't' the tray)
//                                    garden (landscape: 'd' a spade, 'r' a rake)
//                                    drill (upgrade: 'd' the drill, 'r' a ratchet)
//                                    clipboard (inspect: 'w' writing, 't' a tap,
//                                    'k' a knock)
//                                    shopdoor (assign: 'f' a step, 'b' the bell)
//   voice=tune bpm= bars= key= prog= lead= seed=   a looping piece of music
//   voice=birds seed= density= scene=park|town|country   a looping
//                                    outdoor ambience
// Common keys: gain (peak level 0..1), length (seconds; the whole sound),
// attack, loop=1 (the sound wraps around so that it repeats without a seam),
// repeat=N (the notes N times), octave=N (shift), whoosh=SECONDS w1=HZ
// w2=HZ (a sweep of noise under the sound), lufs=L (loudness in LUFS in
// place of the peak: integrated for what repeats, the loudest 400 ms for a
// one-shot; the peak must stay under gain, else the recipe is refused),
// drive=D (a soft saturation before the level is set, D times the peak
// going to tanh(D): a spiky sound holds more loudness under its peak).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/contentbuilder/Template.h"

class CSynth {
 public:
  static const int kRate = 22050;

  // Renders a recipe into mono samples in -1..1.
  static bool Render(const CTemplate::Vars& recipe, std::vector<float>& samples, std::string& sError);
  // 16-bit mono PCM at kRate in a RIFF WAVE file.
  static std::string WriteWav(const std::vector<float>& samples);
  // Ogg Vorbis at kRate, mono, one logical stream with the fixed serial
  // number, carrying the comment ORIGSIZE = the PCM size in bytes.
  static bool WriteOgg(const std::vector<float>& samples, int nSerial, std::string& sOut, std::string& sError);
};
