#pragma once
// Particles put in drawing order: by view depth (the farthest first) or by
// age. Keys are fixed-point integers, put in order by a radix sort that
// keeps equal keys in their order; the particles are then gathered into it.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>

struct ParticleSystemParticles;

/// The key of particle i: 40000 × its depth along the matrix's third row
/// (mode 1), 40000 × its age (mode 2) or −40000 × its age (mode 3),
/// saturated to the int range (NaN: 0).
SInt32 ParticleSortKey(const Matrix4x4f& matrix, const ParticleSystemParticles& particles, size_t i, int mode);

/// Sorts the particles in place, ascending by key (equal keys keep their
/// order), and the drawing arrays with them when given (each may be null).
void SortParticles(const Matrix4x4f& matrix, ParticleSystemParticles& particles, int mode, ColorRGBA32* colors,
                   float* sizes, float* sheetIndices);
