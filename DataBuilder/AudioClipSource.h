#pragma once
// An AudioClip whose bytes come from a sound file beside the source:
//
//   "audio": { "file": "Audio/tone.wav",   the file, relative to the source's folder
//              "stream": 0 }               0 decompress on load, 1 compressed in memory,
//                                          2 streamed from the file's ".resS" companion
//
// "m_Type" comes from the file's extension and "m_Format" is 0 (the data
// says). The file must decode through the audio kit, and a float file hold
// only finite samples, or the build names it.

#include <nlohmann/json.hpp>

#include <string>

class AudioClip;

bool FillAudioClipFromSource(AudioClip& clip, const nlohmann::json& audio, const std::string& sourceFolder,
                             std::string& error);
