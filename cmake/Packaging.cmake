# Install rules and packaging (filled in as this part is built)
