// Placeholder so the math library exists before it has sources.
