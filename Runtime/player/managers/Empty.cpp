// Placeholder so the player library exists before it has sources.
