# Layers as tamiq_write_layers writes them: two of them are subfolders of one folder, and top uses two.
set(layers base data/first data/second top)
set(uses_base)
set(uses_data/first base)
set(uses_data/second data/first)
set(uses_top data/second base)
