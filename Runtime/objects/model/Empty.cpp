// Placeholder so the objects library exists before it has sources.
